#include "cart/gcrypt_setup.h"

#include <gcrypt.h>

namespace harvell {

bool libgcrypt_ready()
{
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            // Nothing it handles is a secret to keep off swap: the header key is a one-off the
            // reader hands out, and the hashes are of cartridge images.
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    return ready;
}

}  // namespace harvell
