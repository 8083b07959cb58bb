#pragma once
// What the benchmarks share: our side and the baseline run in alternate rounds (ours first in even
// rounds, the baseline first in odd ones), so that a machine that slows down or speeds up during
// the run moves both sides alike; the figure is the median of the rounds' ratios.

#include <algorithm>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Rounds {
    std::vector<double> ours, baseline, ratios;
    double oursMedian() const { return median(ours); }
    double baselineMedian() const { return median(baseline); }
    double ratio() const { return median(ratios); }
};

// Each side is a callable returning the time of one run in ms, or a negative number when the run
// failed (it says why itself). False when a run failed.
template <class Ours, class Baseline>
bool alternate(int rounds, Ours&& ours, Baseline&& baseline, Rounds* out)
{
    for (int r = 0; r < rounds; ++r) {
        double o = 0, b = 0;
        if (r % 2 == 0) {
            o = ours();
            b = o < 0 ? -1 : baseline();
        } else {
            b = baseline();
            o = b < 0 ? -1 : ours();
        }
        if (o < 0 || b < 0)
            return false;
        out->ours.push_back(o);
        out->baseline.push_back(b);
        out->ratios.push_back(b > 0 ? o / b : 0);
    }
    return true;
}

}  // namespace bench
