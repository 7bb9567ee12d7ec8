#pragma once

#include <algorithm>
#include <vector>

// The middle of the times of several runs, which one slow run does not move.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
