#pragma once
// The intermodulation check as the plan search needs it: one state per count
// of the candidate set, so that a set which shares its first frequencies with
// the previous one resumes from there instead of starting over at count 1.
// Each count tests only what its newest frequency adds. The answer for every
// count is exactly that of CheckPlanPrefixTo with the same frequencies, guard
// and number of carriers (the check's own tables, plan rows and g_planResult
// are left alone: the search reports those itself).
//
// Frequencies come as whole kHz t together with t * 0.001, the doubles the
// check is defined on. Integer tests decide wherever a truncated double
// difference cannot land on the other side of a boundary; the few integer
// cases on a boundary are decided by the check's own double arithmetic.

#include "plan/PlanGeometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class IncrementalPlanCheck {
public:
    static constexpr int kMaxCount = 76;  // 12 carriers and 64 plan frequencies

    // carriers: the first `carriers` frequencies take part in every product
    // and need no protection. Every protected frequency the caller will pass
    // lies in [protectedLo, protectedHi] kHz. rasterLimit: the widest range of
    // kHz (the protected range widened by the guard) that gets per-kHz tables;
    // wider ranges fall back to scanning lists.
    IncrementalPlanCheck(int carriers, double guard, std::int64_t protectedLo, std::int64_t protectedHi,
                         std::int64_t rasterLimit = kDefaultRasterLimit);

    // The check as the plan search sets it up for the levels of a raster
    // after `carriers` carriers: the protected frequencies lie in the levels'
    // windows, and each index is followed only by the levels after it.
    static IncrementalPlanCheck ForPlanLevels(const PlanGeometry& geometry, int carriers, double guard);

    // Counts accepted so far: the state describes t[0..Count()-1].
    int Count() const { return m_count; }

    // Forgets the counts above count (only ever shrinks the state).
    void TruncateTo(int count);

    // Checks count Count() + 1 of the set t (kHz) / p (t * 0.001, MHz):
    // true and the state grows by one, or false and the state is unchanged.
    bool Extend(const std::int32_t* t, const double* p);

    bool UsesRaster() const { return m_raster; }

    // floors[i]: every frequency the caller will pass after index i lies at
    // or above it (kHz). A product formed when index i joins has met every
    // frequency before it; once kept it is compared only with later ones,
    // so one more than the guard radius below them all is not kept. The
    // answers stay the same for sets that keep to the floors.
    void SetLaterFloors(std::span<const std::int64_t> floors);

    // The caller screens its candidates for the plain conflicts of their
    // products before it extends (the search's masks): the quick test for
    // them up front, which would then almost always pass, is left out. The
    // answers stay the same: the full tests find those conflicts too.
    void SetCandidatesPrescreened(bool prescreened) { m_prescreened = prescreened; }

    // For a run of candidates at count Count() + 1 against the same prefix,
    // after one of them has been tried with Extend: PrepareScreen takes the
    // prefix t[0..Count()-1] once (the array must stay as it is), then
    // ScreenFails(x) is true only for a candidate x that Extend would refuse
    // (false decides nothing). Valid until the state changes.
    void PrepareScreen(const std::int32_t* t);
    bool ScreenFails(std::int64_t x) const {
        if (!m_screen.ready) return false;
        const auto hits = [&](std::int64_t q) {
            return (static_cast<std::uint64_t>(q - m_screen.nearLo) <= m_screen.nearSpan &&
                    m_screen.within[q - m_screen.nearLo] != 0) ||
                   static_cast<std::uint64_t>(q - x + m_radius) <= m_screen.twiceRadius;
        };
        for (int a = m_screen.count - 1; a >= 0; --a) {
            const std::int64_t f = m_screen.t[a];
            const std::int64_t twice = 2 * f - x;
            const std::int64_t below = f - 2 * x;
            if (hits(twice < 0 ? -twice : twice) || hits(below < 0 ? -below : below)) return true;
        }
        return false;
    }

    // The largest kHz distance |d| with |d * 0.001| < guard, -1 for none.
    static std::int64_t GuardRadius(double guard);

    static constexpr std::int64_t kDefaultRasterLimit = std::int64_t{1} << 24;

private:
    struct Level {
        std::int64_t t = 0;
        std::int64_t lowest = 0;   // lowest frequency of t[0..count-1], kHz
        std::int64_t highest = 0;  // highest
        std::size_t productMark = 0;
        bool protectedAdded = false;  // t is in the protected tables
    };

    // A plain integer conflict of a product of the newest frequency (raster
    // only); false decides nothing. below: the level before the newest.
    bool SurelyConflicts(int newest, const std::int32_t* t, const Level& below) const;
    bool HasBannedSpacing(int newest, const std::int32_t* t, const double* p) const;
    bool IsKept(int kind, std::int64_t q, const Level& level, double f, double x) const;
    bool ExactConflict(std::int64_t protectedKhz, std::int64_t productKhz) const;
    // ExactConflict for a product one kHz beyond the radius (raster only).
    bool EdgeConflict(std::int64_t protectedKhz, bool productAbove);
    bool AnyProductNear(std::int64_t khz);
    bool IsNear(std::int64_t protectedKhz, std::int64_t productKhz) const;
    // Protected frequencies t[k..last] (kept in the tables up to there).
    bool AnyProtectedNear(std::int64_t productKhz, int last, const std::int32_t* t);
    void AddProduct(std::int64_t khz) {
        if (m_raster) {
            const auto index = static_cast<std::size_t>(khz - m_lo);
            std::uint64_t& word = m_productBits[index / 64];
            const std::uint64_t bit = std::uint64_t{1} << (index % 64);
            if ((word & bit) != 0) return;
            word |= bit;
        }
        m_products[m_productCount++] = khz;
    }
    void AddProtected(std::int64_t khz, int delta);
    void Undo(const Level& level);
    bool AnyBitIn(std::int64_t from, std::int64_t to) const;
    bool BitAt(std::int64_t khz) const;

    int m_k;
    double m_guard;
    std::int64_t m_radius;  // GuardRadius(guard)
    // Products outside [m_lo, m_hi] lie too far from every protected
    // frequency to conflict with one; they are not kept.
    std::int64_t m_lo;
    std::int64_t m_hi;
    bool m_raster;
    bool m_prescreened = false;
    int m_count = 0;
    // Per index: the lowest product worth keeping when that index joins.
    std::array<std::int64_t, kMaxCount> m_keepFrom;
    std::array<Level, kMaxCount> m_levels{};

    // Kept products in the order kept (with the raster: only those that set
    // a new bit), so a level's products come off the end when it is undone.
    std::vector<std::int64_t> m_products;
    std::size_t m_productCount = 0;
    // Per kHz from m_lo: a bit per kept product; the number of protected
    // frequencies within the guard radius, at exactly one kHz beyond it, and
    // at exactly that kHz (never more than kMaxCount).
    std::vector<std::uint64_t> m_productBits;
    std::vector<std::uint8_t> m_within;
    std::vector<std::uint8_t> m_edge;
    std::vector<std::uint8_t> m_protected;
    struct Screen {
        bool ready = false;
        int count = 0;
        std::int64_t nearLo = 0;  // protected frequencies lie within the radius of [nearLo, nearLo + nearSpan]
        std::uint64_t nearSpan = 0;
        std::uint64_t twiceRadius = 0;
        const std::uint8_t* within = nullptr;  // m_within from nearLo
        const std::int32_t* t = nullptr;
    };
    Screen m_screen;

    // Per protected kHz, EdgeConflict's answers once worked out: bit 0 known
    // and bit 1 conflict for the product below, bits 2 and 3 for above.
    std::vector<std::uint8_t> m_edgeAnswers;
};
