#pragma once
// A straight line in the logarithm (base 10) of the independent variable through two given points:
// the value at x is Intercept + Slope * log10(x), and InverseInterpolate answers the x of a value.

class KV_LogarithmicInterpolator {
public:
    KV_LogarithmicInterpolator() = default;
    // Both abscissae must be positive and different.
    KV_LogarithmicInterpolator(double x1, double x2, double y1, double y2);

    double Interpolate(double x) const;
    double InverseInterpolate(double y) const;
    double GetIntercept() const { return Intercept; }
    double GetSlope() const { return Slope; }

private:
    double Intercept = 0;
    double Slope = 0;
};
