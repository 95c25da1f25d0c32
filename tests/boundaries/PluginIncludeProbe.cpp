// One header included as a plugin source would; its test expects the stand-ins' headers to be out of reach.
#include DIAG_PROBE_HEADER
