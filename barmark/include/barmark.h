#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Draws the bar code of `code` with its digits underneath and writes it to `fileName` as an
// enhanced metafile, replacing any file of that name.
//
// `code` is text in the till's East European 8-bit code page; its first 12 characters are
// kept. Twelve characters draw an EAN-13 symbol (210 x 100 units, the check digit computed
// and printed; a thirteenth character given is ignored), eight draw an EAN-8 symbol
// (145 x 100 units, the characters as given). A character that is not a digit counts as 0
// in the bars and is printed as it stands.
//
// Returns 1 when the picture was written. Returns 0 when the code has any other length (it
// then says "Invalid code format.", on the standard error stream and, on a desktop, in a
// modal dialog) and when the file cannot be written (nothing is then left behind).
// Safe to call from several threads at once.
int DrawEan13(const char* code, const char* fileName);

#ifdef __cplusplus
}
#endif
