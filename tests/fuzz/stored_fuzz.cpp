// Stored values: Base64 of any length and padding, and the cipher on whatever it decodes to.
#include "FuzzSupport.h"
#include "game/state/EncryptCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureContext();
    const std::string text = fuzz::Text(data, size);
    (void)EncryptCode::FromBase64(text);
    std::string why;
    (void)EncryptCode::tryDecodeString(text, &why);
    // Raw bytes straight into the cipher: wrong lengths and padding.
    try {
        EncryptCode::Decrypt(text, EncryptCode::MakeMD5("fuzz"));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
