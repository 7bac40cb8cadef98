#pragma once
// A straight line through two given points: the value at x is Intercept + Slope * x.

class KV_LinearInterpolator {
public:
    KV_LinearInterpolator() = default;
    KV_LinearInterpolator(double x1, double x2, double y1, double y2);

    double Interpolate(double x) const { return Intercept + Slope * x; }
    double GetIntercept() const { return Intercept; }
    double GetSlope() const { return Slope; }

private:
    double Intercept = 0;
    double Slope = 0;
};
