// One header included as a plugin source (or a host stand-in) would; its test expects the headers private
// to another library to be out of reach.
#include DIAG_PROBE_HEADER
