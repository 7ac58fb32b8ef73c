// libgcrypt, set up once per process for the header cipher and the image hashes.
#pragma once

namespace harvell {

// True when libgcrypt is usable: set up on first call (a function-local static is initialised
// by one thread while any other waits); where the program has set it up itself, it is left so.
// False when the library at run time is older than the one built against.
bool libgcrypt_ready();

}  // namespace harvell
