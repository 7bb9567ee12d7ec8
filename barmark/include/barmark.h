#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Draws the bar code of the digit text into an enhanced-metafile file; 1 on success.
int DrawEan13(const char* code, const char* fileName);

#ifdef __cplusplus
}
#endif
