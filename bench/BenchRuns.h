#pragma once
// What the benchmarks share: our side and the baseline run alike (both in the benchmark's process,
// or both as programs it starts), in alternate rounds (ours first in even rounds, the baseline
// first in odd ones), so that a machine that slows down or speeds up during the run moves both
// sides alike; the figure is the median of the rounds' ratios. One round of each side comes first
// and is not counted: whatever either pays once (a plugin loaded, fonts read, the file in the
// system's cache) is paid before the clock runs.

#include <algorithm>
#include <numeric>
#include <random>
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
    if (ours() < 0 || baseline() < 0)
        return false;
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

// 0 .. n-1 in an order unrelated to n's own (the same on every run): the fixtures number their
// last names in this order, so that neither the name index nor a sort finds the rows already in
// name order.
inline std::vector<int> scatteredOrder(int n)
{
    std::vector<int> order(static_cast<size_t>(std::max(0, n)));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(20240611));
    return order;
}

}  // namespace bench
