# How the tree is compiled when it is built for the fuzz targets (DIAG_FUZZ): every library the targets
# reach carries libFuzzer's coverage and the address and undefined-behaviour sanitizers; only the targets
# themselves get libFuzzer's main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DIAG_FUZZ needs clang's libFuzzer: configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
