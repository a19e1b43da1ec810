// Whether the blur and the bilinear spans take their SSE2 paths: where the target has SSE2,
// unless a build asks for the portable ones (the tests compile them so, to compare the two).
#pragma once

#ifndef ORB_BLIT_SSE2
#if defined(__SSE2__)
#define ORB_BLIT_SSE2 1
#else
#define ORB_BLIT_SSE2 0
#endif
#endif
