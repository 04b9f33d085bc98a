#include "JXNoise.h"

#include "JXTruncate.h"

#include <cmath>

#include "base/Crt.h"

namespace {

// Lattice of 256 cells, offset by 4096 so that negative coordinates truncate like positive ones.
constexpr int kB = 0x100;
constexpr int kBM = 0xff;
constexpr double kN = 0x1000;
// Twice the lattice plus two, so that p[p[i] + j] and g[p[i] + j + 1] never need wrapping.
constexpr int kTableSize = kB + kB + 2;

struct NoiseTables {
    bool start = true;
    int p[kTableSize] = {};
    double g1[kTableSize] = {};
    double g2[kTableSize][2] = {};
    double g3[kTableSize][3] = {};
};

NoiseTables& noiseTables() {
    static NoiseTables t;
    return t;
}

// A gradient component in [-1, 1) in steps of 1/256.
double randomComponent() { return static_cast<double>((fw::rand() % (kB + kB)) - kB) / kB; }

// A zero vector stays zero: the division would fill the table with NaN and every noise value
// near that lattice point with it.
template <int Dim>
void normalise(double (&v)[Dim]) {
    double sum = 0.0;
    for (double c : v) sum += c * c;
    if (sum == 0.0) return;
    const double length = std::sqrt(sum);
    for (double& c : v) c /= length;
}

void fillTables(NoiseTables& t) {
    // The order of the rand calls fixes the tables for a seed: g1, g2's two, g3's three per
    // entry, then the shuffle.
    int i = 0;
    for (; i < kB; ++i) {
        t.p[i] = i;
        t.g1[i] = randomComponent();
        for (double& c : t.g2[i]) c = randomComponent();
        normalise(t.g2[i]);
        for (double& c : t.g3[i]) c = randomComponent();
        normalise(t.g3[i]);
    }
    while (--i) {
        const int k = t.p[i];
        const int j = fw::rand() % kB;
        t.p[i] = t.p[j];
        t.p[j] = k;
    }
    for (i = 0; i < kB + 2; ++i) {
        t.p[kB + i] = t.p[i];
        t.g1[kB + i] = t.g1[i];
        for (int j = 0; j < 2; ++j) t.g2[kB + i][j] = t.g2[i][j];
        for (int j = 0; j < 3; ++j) t.g3[kB + i][j] = t.g3[i][j];
    }
}

const NoiseTables& readyTables() {
    NoiseTables& t = noiseTables();
    if (t.start) {
        t.start = false;
        fillTables(t);
    }
    return t;
}

// One axis of a lattice lookup: the two neighbouring cells and the offsets from them.
struct Axis {
    int b0;
    int b1;
    double r0;
    double r1;
};

Axis setup(double coordinate) {
    const double t = coordinate + kN;
    const int k = truncateTo<int>(t);
    Axis a;
    a.b0 = k & kBM;
    a.b1 = (a.b0 + 1) & kBM;
    a.r0 = t - k;
    a.r1 = a.r0 - 1.0;
    return a;
}

// The permuted lattice indices of the four cells around a point in the plane of two axes.
struct PlaneCells {
    int b00;
    int b10;
    int b01;
    int b11;
};

PlaneCells planeCells(const NoiseTables& t, const Axis& ax, const Axis& ay) {
    const int i = t.p[ax.b0];
    const int j = t.p[ax.b1];
    return {t.p[i + ay.b0], t.p[j + ay.b0], t.p[i + ay.b1], t.p[j + ay.b1]};
}

double sCurve(double t) { return t * t * (3.0 - 2.0 * t); }
double noiseLerp(double t, double a, double b) { return a + t * (b - a); }

}  // namespace

double noise1(double x) {
    const NoiseTables& t = readyTables();
    const Axis ax = setup(x);
    const double sx = sCurve(ax.r0);
    const double u = ax.r0 * t.g1[t.p[ax.b0]];
    const double v = ax.r1 * t.g1[t.p[ax.b1]];
    return noiseLerp(sx, u, v);
}

double noise2(double x, double y) {
    const NoiseTables& t = readyTables();
    const Axis ax = setup(x);
    const Axis ay = setup(y);
    const auto [b00, b10, b01, b11] = planeCells(t, ax, ay);
    const double sx = sCurve(ax.r0);
    const double sy = sCurve(ay.r0);
    auto at = [&](int b, double rx, double ry) { return rx * t.g2[b][0] + ry * t.g2[b][1]; };
    const double a = noiseLerp(sx, at(b00, ax.r0, ay.r0), at(b10, ax.r1, ay.r0));
    const double b = noiseLerp(sx, at(b01, ax.r0, ay.r1), at(b11, ax.r1, ay.r1));
    return noiseLerp(sy, a, b);
}

double noise3(double x, double y, double z) {
    const NoiseTables& t = readyTables();
    const Axis ax = setup(x);
    const Axis ay = setup(y);
    const Axis az = setup(z);
    const auto [b00, b10, b01, b11] = planeCells(t, ax, ay);
    const double sx = sCurve(ax.r0);
    const double sy = sCurve(ay.r0);
    const double sz = sCurve(az.r0);
    auto at = [&](int b, double rx, double ry, double rz) {
        return rx * t.g3[b][0] + ry * t.g3[b][1] + rz * t.g3[b][2];
    };
    double a = noiseLerp(sx, at(b00 + az.b0, ax.r0, ay.r0, az.r0), at(b10 + az.b0, ax.r1, ay.r0, az.r0));
    double b = noiseLerp(sx, at(b01 + az.b0, ax.r0, ay.r1, az.r0), at(b11 + az.b0, ax.r1, ay.r1, az.r0));
    const double c = noiseLerp(sy, a, b);
    a = noiseLerp(sx, at(b00 + az.b1, ax.r0, ay.r0, az.r1), at(b10 + az.b1, ax.r1, ay.r0, az.r1));
    b = noiseLerp(sx, at(b01 + az.b1, ax.r0, ay.r1, az.r1), at(b11 + az.b1, ax.r1, ay.r1, az.r1));
    const double d = noiseLerp(sy, a, b);
    return noiseLerp(sz, c, d);
}

double noise1D(double x, double alpha, double beta, int n) {
    double sum = 0.0;
    double scale = 1.0;
    for (int i = 0; i < n; ++i) {
        sum += noise1(x) / scale;
        scale *= alpha;
        x *= beta;
    }
    return sum;
}

double noise2D(double x, double y, double alpha, double beta, int n) {
    double sum = 0.0;
    double scale = 1.0;
    for (int i = 0; i < n; ++i) {
        sum += noise2(x, y) / scale;
        scale *= alpha;
        x *= beta;
        y *= beta;
    }
    return sum;
}

double noise3D(double x, double y, double z, double alpha, double beta, int n) {
    double sum = 0.0;
    double scale = 1.0;
    for (int i = 0; i < n; ++i) {
        sum += noise3(x, y, z) / scale;
        scale *= alpha;
        x *= beta;
        y *= beta;
        z *= beta;
    }
    return sum;
}

void resetNoiseTables() { noiseTables().start = true; }
