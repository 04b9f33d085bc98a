#pragma once
// Classic gradient (Perlin) noise in one, two and three dimensions, with octave sums.
//
// The permutation and gradient tables are process-wide and filled on the first call of any
// noise function from the 15-bit fw::rand, so the noise depends on the seed in force then
// (the launch seeds it with the current time). Main thread only: no locking.

// Noise at x; 0 at every integer.
double noise1(double x);
double noise2(double x, double y);
double noise3(double x, double y, double z);

// Octave sums: n octaves, each adding noise / scale, with scale multiplied by alpha and every
// coordinate by beta after each octave (scale starts at 1).
double noise1D(double x, double alpha, double beta, int n);
double noise2D(double x, double y, double alpha, double beta, int n);
double noise3D(double x, double y, double z, double alpha, double beta, int n);

// Makes the next noise call fill the tables again from the current state of fw::rand.
void resetNoiseTables();
