// Sines and cosines of the small whole multiples of an angle, from one sine and one cosine. The
// periodic-term series of the Moon multiply each argument by at most 4, so every term costs a few
// multiplications instead of its own sine.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace orv::lunar {

// Sine and cosine of an angle in degrees for the periodic series. The series evaluate dozens of
// these per moment, so the angle goes to std::sin unreduced (its own exact argument reduction
// gives the same value to about 1e-12 degree over the supported range) instead of through the
// 15-digit-rounded reduction of SinDegrees.
inline constexpr double RadiansPerDegree = 3.14159265358979323846 / 180;
inline double SeriesSin(double degrees) { return std::sin(degrees * RadiansPerDegree); }
inline double SeriesCos(double degrees) { return std::cos(degrees * RadiansPerDegree); }

// cos and sin of k times an angle, k = -4..4.
class Harmonics {
public:
    explicit Harmonics(double angleDegrees) : Harmonics(SeriesCos(angleDegrees), SeriesSin(angleDegrees)) {}
    // From the cosine and sine of the angle, computed elsewhere.
    Harmonics(double c1, double s1) {
        cos_[4] = 1;
        sin_[4] = 0;
        for (int k = 1; k <= 4; ++k) {
            cos_[4 + k] = cos_[3 + k] * c1 - sin_[3 + k] * s1;
            sin_[4 + k] = sin_[3 + k] * c1 + cos_[3 + k] * s1;
            cos_[4 - k] = cos_[4 + k];
            sin_[4 - k] = -sin_[4 + k];
        }
    }
    double Cos(int k) const { return cos_[static_cast<std::size_t>(k + 4)]; }
    double Sin(int k) const { return sin_[static_cast<std::size_t>(k + 4)]; }

private:
    std::array<double, 9> cos_{};
    std::array<double, 9> sin_{};
};

// Turns (cos, sin) of an angle into those of the angle plus another whose cos and sin are given.
inline void Rotate(double& cosOut, double& sinOut, double c, double s) {
    const double nc = cosOut * c - sinOut * s;
    sinOut = sinOut * c + cosOut * s;
    cosOut = nc;
}

}  // namespace orv::lunar
