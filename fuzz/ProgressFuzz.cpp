// Stored progress: the encrypted envelope as the store hands it over, then the status list.
#include "data/DataEncryptionKey.h"
#include "data/QXSecurity.h"
#include "data/User.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::installCipher();
  const std::string input = fuzz::text(data, size);
  std::vector<PuzzleStatus> statuses;
  // As a stored value: anything that does not authenticate must come back empty.
  const std::string plain = QXSecurity::decryptAES256(input, DATA_ENCRYPTION_KEY);
  User::fromJSON(plain, statuses);
  // As the decrypted text itself, and back out again.
  if (User::fromJSON(input, statuses)) User::toJSON(statuses);
  return 0;
}
