# DATA_ENCRYPTION_KEY: the one AES-256 key of every encrypted packaged file and stored record.
# The game and the content generator must agree on it, so it is a single cache setting that both
# receive through the `tessaroam_data_key` interface target.
set(DATA_ENCRYPTION_KEY "Qw3rTz8vLm2NpX6bHy0cKd4fGj7sUe1a"
    CACHE STRING "AES-256 key of the packaged data files and stored progress (32 ASCII characters)")

string(LENGTH "${DATA_ENCRYPTION_KEY}" _tessaroam_key_length)
if(NOT _tessaroam_key_length EQUAL 32 OR NOT DATA_ENCRYPTION_KEY MATCHES "^[ -~]+$")
  # The value itself is deliberately left out of the message.
  message(FATAL_ERROR
    "DATA_ENCRYPTION_KEY must be exactly 32 printable ASCII characters (it is the 256-bit AES "
    "key); the configured value has ${_tessaroam_key_length} characters or contains others. "
    "Set it with -DDATA_ENCRYPTION_KEY=<32 characters> or leave it unset for the default.")
endif()

# Handed to the compiler hex-encoded: any printable character (quotes, backslashes, semicolons)
# survives CMake's list handling and C string quoting unchanged. data/DataEncryptionKey.h decodes
# it at compile time into the DATA_ENCRYPTION_KEY constant.
string(HEX "${DATA_ENCRYPTION_KEY}" _tessaroam_key_hex)
add_library(tessaroam_data_key INTERFACE)
target_include_directories(tessaroam_data_key INTERFACE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(tessaroam_data_key
                           INTERFACE TESSAROAM_DATA_ENCRYPTION_KEY_HEX="${_tessaroam_key_hex}")
unset(_tessaroam_key_hex)
unset(_tessaroam_key_length)
