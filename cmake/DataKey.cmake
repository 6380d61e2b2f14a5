# DATA_ENCRYPTION_KEY: the one AES-256 key of every encrypted packaged file and stored record.
# The game and the content generator must agree on it, so it is a single cache setting that both
# receive through the `tessaroam_data_key` interface target.
set(DATA_ENCRYPTION_KEY "Qw3rTz8vLm2NpX6bHy0cKd4fGj7sUe1a"
    CACHE STRING "AES-256 key of the packaged data files and stored progress (32 ASCII characters)")

string(LENGTH "${DATA_ENCRYPTION_KEY}" _tessaroam_key_length)
# The value itself is deliberately left out of the messages.
if(NOT _tessaroam_key_length EQUAL 32)
  message(FATAL_ERROR
    "DATA_ENCRYPTION_KEY must be exactly 32 ASCII characters (the 256-bit AES key of the data "
    "files); the configured value is ${_tessaroam_key_length} bytes long. Set it with "
    "-DDATA_ENCRYPTION_KEY=<32 characters>, or remove it from the cache for the default.")
elseif(NOT DATA_ENCRYPTION_KEY MATCHES "^[ -~]+$")
  message(FATAL_ERROR
    "DATA_ENCRYPTION_KEY must be exactly 32 ASCII characters (the 256-bit AES key of the data "
    "files); the configured value has characters outside printable ASCII (accented letters, "
    "control characters). Set it with -DDATA_ENCRYPTION_KEY=<32 characters>.")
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
