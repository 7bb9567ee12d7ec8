#include "update/ui/ColorKey.h"

bool IsColorKey(Rgb pixel)
{
    return pixel == SkinRgb::Key;
}

std::vector<OpaqueRun> OpaqueRuns(int width, int height, const std::function<Rgb(int x, int y)>& pixel)
{
    std::vector<OpaqueRun> runs;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && IsColorKey(pixel(x, y)))
                ++x;
            int left = x;
            while (x < width && !IsColorKey(pixel(x, y)))
                ++x;
            if (x > left)
                runs.push_back({y, left, x});
        }
    }
    return runs;
}
