#pragma once
// Base64 decoding with the standard alphabet (A-Z a-z 0-9 + /). Characters outside the alphabet
// are skipped; the first "=" ends the data. A trailing group of 2 or 3 characters yields 1 or 2
// bytes, a single character nothing.

namespace fw {

// Decodes inLength characters of in. *out receives a malloc'd buffer (the caller frees it) and
// the result is the number of bytes in it; on a null input *out is null and the result 0.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace fw
