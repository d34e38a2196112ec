// Separable area averaging and pixel repetition in fixed point, split over the processor cores.
#include "Resampler.h"

#include "Exception.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <future>
#include <thread>
#include <vector>

namespace clipview {

namespace {

// Output rows below this much source work are not worth a second thread.
constexpr std::int64_t kPixelsPerThread = 1 << 20;

// Rounded division by a fixed divisor of sums below 2^31, as a multiply and a shift: with
// l = ceil(log2 d) and m = ceil(2^(31 + l) / d), (x * m) >> (31 + l) is floor(x / d) for every
// such x, and x * m stays below 2^63.
class RoundedDivider {
public:
    explicit RoundedDivider(std::uint32_t divisor) : half_(divisor / 2)
    {
        while ((std::uint64_t{1} << shift_) < divisor)
            ++shift_;
        shift_ += 31;
        multiplier_ = ((std::uint64_t{1} << shift_) + divisor - 1) / divisor;
    }
    std::uint32_t operator()(std::uint32_t sum) const
    {
        return static_cast<std::uint32_t>((std::uint64_t{sum + half_} * multiplier_) >> shift_);
    }

private:
    std::uint32_t half_;
    int shift_ = 0;
    std::uint64_t multiplier_ = 0;
};

// Weighs each output's footprint of one spread row, two source pixels per multiply-add; the
// sums of the four channels of output i land in sums[4 * i .. 4 * i + 3].
void HorizontalPass(const std::int16_t* pairs, const AxisWeights& columns, std::uint32_t* sums)
{
    for (int i = 0; i < columns.TargetSize(); ++i) {
        const auto* source = reinterpret_cast<const __m128i*>(pairs + 4 * columns.First(i));
        const std::int16_t* weights = columns.Weights(i);
        __m128i total = _mm_setzero_si128();
        for (int k = 0; k < columns.Count(i); k += 2) {
            std::int32_t pair;
            std::memcpy(&pair, weights + k, sizeof pair);
            const __m128i pixels = _mm_loadu_si128(source + k / 2);
            total = _mm_add_epi32(total, _mm_madd_epi16(pixels, _mm_set1_epi32(pair)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * i), total);
    }
}

void Accumulate(std::vector<std::uint32_t>& totals, const std::vector<std::uint32_t>& sums, std::uint32_t weight)
{
    for (std::size_t k = 0; k < totals.size(); ++k)
        totals[k] += weight * sums[k];
}

void Finish(const std::vector<std::uint32_t>& totals, const RoundedDivider& divide, std::uint32_t* target)
{
    for (std::size_t i = 0; i < totals.size() / 4; ++i) {
        const std::uint32_t* channels = totals.data() + 4 * i;
        target[i] = divide(channels[0]) | divide(channels[1]) << 8 | divide(channels[2]) << 16
                    | divide(channels[3]) << 24;
    }
}

} // namespace

Resampler::Resampler(const PixelBuffer& source, SourceAlpha alpha, int width, int height)
    : source_(source), alpha_(alpha), columns_(source.Width(), width), rows_(source.Height(), height)
{
}

PixelBuffer Resampler::Run() const
{
    PixelBuffer target(columns_.TargetSize(), rows_.TargetSize());
    const std::int64_t work = std::int64_t(source_.Width()) * source_.Height()
                              + std::int64_t(target.Width()) * target.Height();
    const int height = target.Height();
    const int threads = static_cast<int>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(work / kPixelsPerThread, std::thread::hardware_concurrency()), 1, height));
    std::vector<std::future<void>> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.push_back(std::async(std::launch::async, [this, &target, t, threads, height] {
            RunRows(target, height * t / threads, height * (t + 1) / threads);
        }));
    RunRows(target, 0, height / threads);
    for (auto& helper : helpers)
        helper.get();
    return target;
}

// Each source row is spread and weighed horizontally once per thread: consecutive output rows
// share at most their boundary row, which the one-row cache keeps.
void Resampler::RunRows(PixelBuffer& target, int begin, int end) const
{
    const RoundedDivider divide(static_cast<std::uint32_t>(columns_.Denominator()) * rows_.Denominator());
    std::vector<std::int16_t> pairs(8 * ((source_.Width() + 1) / 2));
    std::vector<std::uint32_t> sums(4 * std::size_t(target.Width()));
    std::vector<std::uint32_t> totals(sums.size());
    int cachedRow = -1;
    for (int y = begin; y < end; ++y) {
        if (y > begin && rows_.Repeats(y)) {
            std::memcpy(target.Row(y), target.Row(y - 1), sizeof(std::uint32_t) * target.Width());
            continue;
        }
        std::fill(totals.begin(), totals.end(), 0);
        for (int k = 0; k < rows_.Count(y); ++k) {
            const int row = rows_.First(y) + k;
            if (rows_.Weights(y)[k] == 0)
                continue;
            if (row != cachedRow) {
                SpreadRow(source_.Row(row), alpha_, pairs.data(), source_.Width());
                HorizontalPass(pairs.data(), columns_, sums.data());
                cachedRow = row;
            }
            Accumulate(totals, sums, rows_.Weights(y)[k]);
        }
        Finish(totals, divide, target.Row(y));
    }
}

} // namespace clipview
