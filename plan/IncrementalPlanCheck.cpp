#include "plan/IncrementalPlanCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Why the integer tests are exact. Every frequency is p = t * 0.001 with t
// whole kHz (|t| <= 1e8), so p * 1000 lies within 1e-7 of t; a product kept
// by the check is rounded to "%0.3f", which is Q / 1000.0 for the whole kHz Q
// that the integer formula gives (the double product lies within 1e-9 MHz of
// Q / 1000, far from any rounding tie). A truncated difference of two such
// values, whose integer difference is D, is therefore D or D moved one step
// toward zero, never anything else. So a test "truncated difference within R"
// is decided by D alone except when |D| = R + 1; a test against a bound that
// is itself t +- 1000 kHz is decided by Q alone except when Q equals it.

namespace {

// The four products of an earlier frequency f with the newest frequency x,
// in the check's order: f + 2x, |f - 2x|, 2f + x, |2f - x|.
constexpr int kProductKinds = 4;

bool IsSum(int kind) { return kind == 0 || kind == 2; }

std::int64_t ProductKhz(int kind, std::int64_t f, std::int64_t x) {
    switch (kind) {
        case 0: return f + 2 * x;
        case 1: return f >= 2 * x ? f - 2 * x : 2 * x - f;
        case 2: return 2 * f + x;
        default: return 2 * f >= x ? 2 * f - x : x - 2 * f;
    }
}

// The product as the check forms it in doubles, before rounding.
double ProductMhz(int kind, double f, double x) {
    double v = 0.0;
    switch (kind) {
        case 0: return f + 2 * x;
        case 1: v = f - 2 * x; break;
        case 2: return 2 * f + x;
        default: v = 2 * f - x; break;
    }
    return v < 0 ? -v : v;
}

// The two kHz differences at which the ban can hold, for each banned spacing
// (the truncated difference is D or one step nearer zero).
bool MayBeBanned(std::int64_t d) {
    return d == -910 || d == -911 || d == 110000 || d == 110001 || d == -110000 || d == -110001;
}

}  // namespace

std::int64_t IncrementalPlanCheck::GuardRadius(double guard) {
    if (!(guard > 0.0)) return -1;
    // Beyond any kHz difference the check can form: everything conflicts.
    if (guard > 1e7) return std::int64_t{1} << 40;
    std::int64_t radius = static_cast<std::int64_t>(guard * 1000) + 2;
    while (radius >= 0 && !(radius * 0.001 < guard)) --radius;
    return radius;
}

IncrementalPlanCheck::IncrementalPlanCheck(int carriers, double guard, std::int64_t protectedLo,
                                           std::int64_t protectedHi, std::int64_t rasterLimit)
    : m_k(carriers),
      m_guard(guard),
      m_radius(GuardRadius(guard)),
      m_lo(protectedLo - m_radius - 1),
      m_hi(protectedHi + m_radius + 1),
      m_raster(m_hi - m_lo < rasterLimit) {
    m_keepFrom.fill(std::numeric_limits<std::int64_t>::min());
    // Every product a full set can keep: Extend never has to grow the list.
    m_products.resize(kProductKinds * kMaxCount * (kMaxCount - 1) / 2);
    if (m_raster) {
        const auto size = static_cast<std::size_t>(m_hi - m_lo + 1);
        m_productBits.assign(size / 64 + 1, 0);
        m_within.assign(size, 0);
        m_edge.assign(size, 0);
        m_protected.assign(size, 0);
        m_edgeAnswers.assign(size, 0);
    }
}

IncrementalPlanCheck IncrementalPlanCheck::ForPlanLevels(const PlanGeometry& geometry, int carriers, double guard) {
    const int levels = geometry.levels;
    IncrementalPlanCheck check(carriers, guard, *std::min_element(geometry.lo.begin(), geometry.lo.begin() + levels),
                               *std::max_element(geometry.hi.begin(), geometry.hi.begin() + levels) - 1);
    std::array<std::int64_t, kMaxCount> floors{};
    std::int64_t floor = std::numeric_limits<std::int64_t>::max();
    for (int index = carriers + levels - 1; index >= 0; --index) {
        floors[static_cast<std::size_t>(index)] = floor;
        if (index >= carriers) floor = std::min<std::int64_t>(floor, geometry.lo[index - carriers]);
    }
    check.SetLaterFloors(std::span(floors.data(), static_cast<std::size_t>(carriers + levels)));
    return check;
}

void IncrementalPlanCheck::SetLaterFloors(std::span<const std::int64_t> floors) {
    const std::size_t count = std::min(floors.size(), m_keepFrom.size());
    // AnyProductNear looks one kHz beyond the radius.
    const std::int64_t reach = std::max<std::int64_t>(m_radius, 0) + 1;
    for (std::size_t i = 0; i < count; ++i) m_keepFrom[i] = floors[i] - reach;
}

void IncrementalPlanCheck::TruncateTo(int count) {
    if (count < m_count) m_screen.ready = false;
    while (m_count > std::max(count, 0)) Undo(m_levels[--m_count]);
}

bool IncrementalPlanCheck::Extend(const std::int32_t* t, const double* p) {
    const int newest = m_count;
    Level& level = m_levels[newest];
    level.t = t[newest];
    level.productMark = m_productCount;
    level.protectedAdded = false;
    if (newest == 0) {
        level.lowest = level.highest = level.t;
        m_count = 1;
        return true;
    }
    // The frequency below is now part of every set that follows: it joins
    // the protected tables. The newest one is tested directly, so a set that
    // fails at its newest frequency changes no table.
    Level& below = m_levels[newest - 1];
    if (newest - 1 >= m_k && !below.protectedAdded) {
        AddProtected(below.t, +1);
        below.protectedAdded = true;
    }
    level.lowest = std::min(below.lowest, level.t);
    level.highest = std::max(below.highest, level.t);

    // Earlier products met every earlier protected frequency already; they
    // are left to meet the newest one. (The check answers only pass or fail,
    // so the tests may run in any order; the likeliest failure goes first.)
    const bool newestProtected = newest >= m_k;
    if (newestProtected && m_raster && !m_prescreened && SurelyConflicts(newest, t, below)) return false;
    if (newestProtected && AnyProductNear(level.t)) return false;

    // The pairs among earlier frequencies passed the earlier counts.
    if (HasBannedSpacing(newest, t, p)) return false;

    // The newest products meet every protected frequency, the newest
    // included; they are kept only when none conflicts.
    std::array<std::int64_t, kProductKinds * kMaxCount> kept;
    int keptCount = 0;
    const std::int64_t keepFrom = m_keepFrom[static_cast<std::size_t>(newest)];
    auto consider = [&](int kind, int a, bool withCarrier) {
        const std::int64_t q = ProductKhz(kind, t[a], level.t);
        if (q < m_lo || q > m_hi) return true;
        if (!withCarrier && !IsKept(kind, q, level, p[a], p[newest])) return true;
        if (m_raster) {
            // The usual answers straight from the tables; edges go the long way.
            const auto index = static_cast<std::size_t>(q - m_lo);
            if (m_within[index] != 0) return false;
            if (m_edge[index] != 0 && AnyProtectedNear(q, newest - 1, t)) return false;
            if (newestProtected) {
                const std::int64_t distance = q > level.t ? q - level.t : level.t - q;
                if (distance <= m_radius || (distance == m_radius + 1 && ExactConflict(level.t, q))) return false;
            }
        } else if (AnyProtectedNear(q, newest - 1, t) || (newestProtected && IsNear(level.t, q))) {
            return false;
        }
        if (q >= keepFrom) kept[keptCount++] = q;
        return true;
    };
    // Products with a carrier are kept wherever they fall.
    const int withCarrierEnd = newest < m_k ? newest : m_k;
    for (int a = 0; a < withCarrierEnd; ++a) {
        for (int kind = 0; kind < kProductKinds; ++kind) {
            if (!consider(kind, a, true)) return false;
        }
    }
    // Among plan frequencies only products within 1 MHz of the prefix are
    // kept. A sum lies above 2 * lowest + newest; differences are screened
    // in whole kHz first (the exact test follows for those on the edges).
    const bool sumsMatter = std::min(level.lowest + 2 * level.t, 2 * level.lowest + level.t) <= level.highest + 1000;
    const std::int64_t keepLo = std::max(m_lo, level.lowest - 1000);
    const std::uint64_t keepSpan =
        static_cast<std::uint64_t>(std::min(m_hi, level.highest + 1000) - keepLo);  // wraps when empty
    std::array<int, 2 * kMaxCount> screened;
    int screenedCount = 0;
    const std::int64_t x = level.t;
    for (int a = withCarrierEnd; a < newest; ++a) {
        const std::int64_t f = t[a];
        const std::int64_t below = f - 2 * x;
        const std::int64_t twice = 2 * f - x;
        screened[screenedCount] = 2 * a;
        screenedCount += static_cast<std::uint64_t>((below < 0 ? -below : below) - keepLo) <= keepSpan;
        screened[screenedCount] = 2 * a + 1;
        screenedCount += static_cast<std::uint64_t>((twice < 0 ? -twice : twice) - keepLo) <= keepSpan;
    }
    if (keepLo > level.highest + 1000 || keepLo > m_hi) screenedCount = 0;
    for (int i = 0; i < screenedCount; ++i) {
        const int a = screened[i] / 2;
        if (!consider(screened[i] % 2 == 0 ? 1 : 3, a, false)) return false;
    }
    if (sumsMatter) {
        for (int a = withCarrierEnd; a < newest; ++a) {
            if (!consider(0, a, false) || !consider(2, a, false)) return false;
        }
    }
    for (int i = 0; i < keptCount; ++i) AddProduct(kept[i]);
    m_count = newest + 1;
    m_screen.ready = false;
    return true;
}

// Most candidates fail, and most of those on a plain kHz conflict of one of
// the newest products with a protected frequency. Such a product would be
// kept: it lies within the guard of the prefix, inside the window of 1 MHz.
// Anything on the radius's edge is left to the exact tests.
bool IncrementalPlanCheck::SurelyConflicts(int newest, const std::int32_t* t, const Level& below) const {
    // No guard: nothing conflicts. A guard of 1 MHz or more reaches past the
    // window in which products are kept.
    if (m_radius < 0 || m_radius > 998) return false;
    const std::int64_t x = t[newest];
    // The protected frequencies before x lie within the prefix's range.
    const std::int64_t nearLo = std::max(m_lo, below.lowest - m_radius);
    const std::int64_t nearHi = std::min(m_hi, below.highest + m_radius);
    if (nearHi < nearLo) return false;  // carriers alone, outside the tables
    const auto nearSpan = static_cast<std::uint64_t>(nearHi - nearLo);
    const std::uint8_t* within = m_within.data() + (nearLo - m_lo);
    const auto radius = static_cast<std::uint64_t>(m_radius);
    auto hits = [&](std::int64_t q) {
        const auto index = static_cast<std::uint64_t>(q - nearLo);
        const auto fromNewest = static_cast<std::uint64_t>(q - x + m_radius);
        return (index <= nearSpan && within[index] != 0) || fromNewest <= 2 * radius;
    };
    for (int a = newest - 1; a >= 0; --a) {
        const std::int64_t f = t[a];
        const std::int64_t below2x = f - 2 * x;
        const std::int64_t twice = 2 * f - x;
        if (hits(twice < 0 ? -twice : twice) || hits(below2x < 0 ? -below2x : below2x)) return true;
    }
    // A sum is at least the lowest frequency plus x plus the smaller of the two.
    const std::int64_t lowest = std::min(below.lowest, x);
    if (lowest + x + lowest > below.highest + m_radius && lowest + x + lowest > x + m_radius) return false;
    for (int a = 0; a < newest; ++a) {
        const std::int64_t f = t[a];
        if (hits(f + 2 * x) || hits(2 * f + x)) return true;
    }
    return false;
}

// The differences of the screen are those of SurelyConflicts. Sums are left
// out: the screen is for the usual band, where they fall far above it.
void IncrementalPlanCheck::PrepareScreen(const std::int32_t* t) {
    m_screen.ready = false;
    const int newest = m_count;
    if (!m_raster || m_radius < 0 || m_radius > 998 || newest == 0 || newest <= m_k) return;
    const Level& below = m_levels[newest - 1];
    if (!below.protectedAdded) return;  // the prefix must be in the tables
    const std::int64_t nearLo = std::max(m_lo, below.lowest - m_radius);
    const std::int64_t nearHi = std::min(m_hi, below.highest + m_radius);
    if (nearHi < nearLo) return;
    m_screen.nearLo = nearLo;
    m_screen.nearSpan = static_cast<std::uint64_t>(nearHi - nearLo);
    m_screen.twiceRadius = static_cast<std::uint64_t>(2 * m_radius);
    m_screen.within = m_within.data() + (nearLo - m_lo);
    m_screen.count = newest;
    m_screen.t = t;
    m_screen.ready = true;
}

bool IncrementalPlanCheck::HasBannedSpacing(int newest, const std::int32_t* t, const double* p) const {
    // Only kHz differences of -911, -910, +-110000 and +-110001 can be
    // banned. Plan frequencies are screened through the protected table,
    // carriers one by one.
    static constexpr std::int64_t kSuspects[] = {-911, -910, 110000, 110001, -110001, -110000};
    const std::int64_t x = t[newest];
    bool suspect = false;
    if (m_raster) {
        for (int a = 0; a < std::min(newest, m_k); ++a) suspect = suspect || MayBeBanned(t[a] - x);
        for (const std::int64_t d : kSuspects) {
            const std::int64_t at = x + d;
            suspect = suspect || (at >= m_lo && at <= m_hi && m_protected[static_cast<std::size_t>(at - m_lo)] != 0);
        }
    } else {
        for (int a = 0; a < newest && !suspect; ++a) suspect = MayBeBanned(t[a] - x);
    }
    if (!suspect) return false;
    for (int a = 0; a < newest; ++a) {
        if (!MayBeBanned(std::int64_t{t[a]} - x)) continue;
        const auto d = static_cast<std::int32_t>(p[a] * 1000 - p[newest] * 1000);
        const double spacing = d * 0.001;
        if (spacing == -0.91 || spacing == 110.0 || spacing == -110.0) return true;
    }
    return false;
}

bool IncrementalPlanCheck::IsKept(int kind, std::int64_t q, const Level& level, double f, double x) const {
    const std::int64_t lowKhz = level.lowest - 1000;
    const std::int64_t highKhz = level.highest + 1000;
    if (q < lowKhz || q > highKhz) return false;
    if (q > lowKhz && q < highKhz) return true;
    // On the window's edge: the check's doubles decide.
    const double v = ProductMhz(kind, f, x);
    const double lo = level.lowest * 0.001 - 1.0;
    const double hi = level.highest * 0.001 + 1.0;
    return IsSum(kind) ? (lo <= v && v <= hi) : (lo <= v && v < hi);
}

bool IncrementalPlanCheck::ExactConflict(std::int64_t protectedKhz, std::int64_t productKhz) const {
    const double p = static_cast<double>(protectedKhz) * 0.001;
    const double q = static_cast<double>(productKhz) / 1000.0;
    const auto d = static_cast<std::int32_t>(p * 1000 - q * 1000);
    return std::fabs(d * 0.001) < m_guard;
}

bool IncrementalPlanCheck::EdgeConflict(std::int64_t protectedKhz, bool productAbove) {
    // The answer depends on the two kHz values alone: work it out once.
    const auto index = static_cast<std::size_t>(protectedKhz - m_lo);
    const int shift = productAbove ? 2 : 0;
    const int known = m_edgeAnswers[index] >> shift;
    if ((known & 1) != 0) return (known & 2) != 0;
    const std::int64_t edge = m_radius + 1;
    const bool conflict = ExactConflict(protectedKhz, productAbove ? protectedKhz + edge : protectedKhz - edge);
    m_edgeAnswers[index] = static_cast<std::uint8_t>(m_edgeAnswers[index] | ((conflict ? 3 : 1) << shift));
    return conflict;
}

bool IncrementalPlanCheck::IsNear(std::int64_t protectedKhz, std::int64_t productKhz) const {
    const std::int64_t distance = protectedKhz > productKhz ? protectedKhz - productKhz : productKhz - protectedKhz;
    return distance <= m_radius || (distance == m_radius + 1 && ExactConflict(protectedKhz, productKhz));
}

bool IncrementalPlanCheck::AnyProductNear(std::int64_t khz) {
    if (!m_raster) {
        return std::any_of(m_products.begin(), m_products.begin() + static_cast<std::ptrdiff_t>(m_productCount),
                           [&](std::int64_t q) { return IsNear(khz, q); });
    }
    if (AnyBitIn(khz - m_radius, khz + m_radius)) return true;
    const std::int64_t edge = m_radius + 1;
    return (BitAt(khz - edge) && EdgeConflict(khz, false)) || (BitAt(khz + edge) && EdgeConflict(khz, true));
}

bool IncrementalPlanCheck::AnyProtectedNear(std::int64_t productKhz, int last, const std::int32_t* t) {
    if (!m_raster) {
        for (int j = m_k; j <= last; ++j) {
            if (IsNear(t[j], productKhz)) return true;
        }
        return false;
    }
    const auto index = static_cast<std::size_t>(productKhz - m_lo);
    if (m_within[index] != 0) return true;
    if (m_edge[index] == 0) return false;
    const std::int64_t edge = m_radius + 1;
    const std::int64_t below = productKhz - edge;
    const std::int64_t above = productKhz + edge;
    return (below >= m_lo && m_protected[static_cast<std::size_t>(below - m_lo)] != 0 && EdgeConflict(below, true)) ||
           (above <= m_hi && m_protected[static_cast<std::size_t>(above - m_lo)] != 0 && EdgeConflict(above, false));
}

void IncrementalPlanCheck::AddProtected(std::int64_t khz, int delta) {
    if (!m_raster) return;
    const auto index = static_cast<std::size_t>(khz - m_lo);
    const auto unit = static_cast<std::uint8_t>(delta);
    m_protected[index] = static_cast<std::uint8_t>(m_protected[index] + unit);
    std::uint8_t* within = m_within.data() + (index - static_cast<std::size_t>(m_radius));
    const std::int64_t width = 2 * m_radius + 1;
    // Eight counts at a time: a count stays within 0..kMaxCount, so adding or
    // taking one never carries into the next byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    std::int64_t i = 0;
    for (; i + 8 <= width; i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, within + i, sizeof eight);
        eight = delta > 0 ? eight + kOnes : eight - kOnes;
        std::memcpy(within + i, &eight, sizeof eight);
    }
    for (; i < width; ++i) within[i] = static_cast<std::uint8_t>(within[i] + unit);
    const auto edge = static_cast<std::size_t>(m_radius + 1);
    m_edge[index - edge] = static_cast<std::uint8_t>(m_edge[index - edge] + unit);
    m_edge[index + edge] = static_cast<std::uint8_t>(m_edge[index + edge] + unit);
}

void IncrementalPlanCheck::Undo(const Level& level) {
    if (m_raster) {
        for (std::size_t i = level.productMark; i < m_productCount; ++i) {
            const auto index = static_cast<std::size_t>(m_products[i] - m_lo);
            m_productBits[index / 64] &= ~(std::uint64_t{1} << (index % 64));
        }
    }
    m_productCount = level.productMark;
    if (level.protectedAdded) AddProtected(level.t, -1);
}

bool IncrementalPlanCheck::BitAt(std::int64_t khz) const {
    if (khz < m_lo || khz > m_hi) return false;
    const auto index = static_cast<std::size_t>(khz - m_lo);
    return (m_productBits[index / 64] >> (index % 64) & 1) != 0;
}

bool IncrementalPlanCheck::AnyBitIn(std::int64_t from, std::int64_t to) const {
    from = std::max(from, m_lo);
    to = std::min(to, m_hi);
    if (from > to) return false;
    const auto first = static_cast<std::size_t>(from - m_lo);
    const auto last = static_cast<std::size_t>(to - m_lo);
    const std::size_t firstWord = first / 64;
    const std::size_t lastWord = last / 64;
    const std::uint64_t headMask = ~std::uint64_t{0} << (first % 64);
    const std::uint64_t tailMask = ~std::uint64_t{0} >> (63 - last % 64);
    if (firstWord == lastWord) return (m_productBits[firstWord] & headMask & tailMask) != 0;
    std::uint64_t any = m_productBits[firstWord] & headMask;
    for (std::size_t w = firstWord + 1; w < lastWord; ++w) any |= m_productBits[w];
    any |= m_productBits[lastWord] & tailMask;
    return any != 0;
}
