#pragma once

// Text held as bytes of the system's 8-bit ANSI code page, one character per byte: on
// Windows the system's own; on Linux, which has none, Windows-1250, the East European code
// page of the tills (the one of the bar codes' font, character set 238).

char16_t CharacterOfAnsi(char byte);

