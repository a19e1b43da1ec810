// The colour quantiser: up to a given number of palette colours for an image, chosen from its
// colour histogram by splitting boxes of colour space where the squared error is largest.
#pragma once

class CColorHistogram;

// Writes up to maxColors colours as blue, green, red byte triples at paletteOut (room for
// 3 x maxColors bytes), stores how many in *numColors and answers 0; answers 1 and writes
// nothing when its working memory cannot be had. An empty histogram gives no colours.
int quantize(CColorHistogram* histogram, unsigned int maxColors, unsigned char* paletteOut, unsigned int* numColors);
