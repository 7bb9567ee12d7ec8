#pragma once

// libgcrypt, started once for the whole program: it holds no secret, so without its secure
// memory. False when it could not be started; nothing can be verified then.
bool GcryptReady();
