# abi tests
