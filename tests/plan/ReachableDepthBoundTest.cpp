// The masks of the search's bound against the check they stand in for: a
// candidate the masks refuse right after a prefix must be one the check
// refuses there, and the candidates the check refuses on the guard's edge of
// a kept product are refused by the masks too.
#include "plan/IncrementalPlanCheck.h"
#include "plan/PlanGeometry.h"
#include "plan/ReachableDepthBound.h"

#include "reference/SmallSearchCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

namespace {

using plantest::SearchCase;

// The check and the bound as the search sets them up for a case, with the
// carriers accepted.
class BoundFixture {
public:
    explicit BoundFixture(const SearchCase& c)
        : m_geometry(*ComputePlanGeometry(c.a, c.b, c.n + kPlanExtraLevels, c.carriers)),
          m_k(static_cast<int>(c.carriers.size())),
          m_step(c.stepKhz),
          m_check(IncrementalPlanCheck::ForPlanLevels(m_geometry, m_k, c.guard)),
          m_bound(m_geometry, m_k, c.stepKhz, c.guard) {
        for (int j = 0; j < m_k; ++j) m_t[j] = static_cast<std::int32_t>(c.carriers[j] * 1000);
        for (int j = 0; j < m_k; ++j) {
            m_p[j] = m_t[j] * 0.001;
            m_carriersAccepted = m_carriersAccepted && m_check.Extend(m_t.data(), m_p.data());
        }
        if (m_carriersAccepted) m_bound.StartAfterCarriers(m_check, m_t.data(), m_p.data());
    }

    bool CarriersAccepted() const { return m_carriersAccepted; }
    int Levels() const { return m_geometry.levels; }
    const ReachableDepthBound& Bound() const { return m_bound; }

    std::vector<std::int32_t> Candidates(int level) const {
        std::vector<std::int32_t> values;
        for (std::int64_t khz = m_geometry.lo[level]; khz < m_geometry.hi[level]; khz += m_step) {
            values.push_back(static_cast<std::int32_t>(khz));
        }
        return values;
    }

    // Whether the check accepts khz as the member of the next level; the
    // state is left as it was.
    bool CheckAccepts(std::int32_t khz) {
        const int count = m_check.Count();
        m_t[count] = khz;
        m_p[count] = khz * 0.001;
        if (!m_check.Extend(m_t.data(), m_p.data())) return false;
        m_check.TruncateTo(count);
        return true;
    }

    // Makes khz, which the check accepts, the member of the next level.
    void Pass(std::int32_t khz) {
        const int count = m_check.Count();
        m_t[count] = khz;
        m_p[count] = khz * 0.001;
        ASSERT_TRUE(m_check.Extend(m_t.data(), m_p.data()));
        m_bound.LevelPassed(count + 1 - m_k, m_t.data());
    }

    void BackToCarriers() { m_check.TruncateTo(m_k); }
    int Depth() const { return m_check.Count() - m_k; }

private:
    PlanGeometry m_geometry;
    int m_k;
    int m_step;
    IncrementalPlanCheck m_check;
    ReachableDepthBound m_bound;
    bool m_carriersAccepted = true;
    std::array<std::int32_t, IncrementalPlanCheck::kMaxCount> m_t{};
    std::array<double, IncrementalPlanCheck::kMaxCount> m_p{};
};

// Walks random prefixes of a case, many of them, so that the bound builds its
// pair table on the way; after each prefix every candidate of the next level
// is put to the masks and to the check.
struct WalkCounts {
    int refusedByMasks = 0;
    int refusedByCheckOnly = 0;
};

WalkCounts WalkAndCompare(const SearchCase& c, std::mt19937_64& random, int walks) {
    WalkCounts counts;
    BoundFixture fixture(c);
    if (!fixture.CarriersAccepted()) return counts;
    for (int walk = 0; walk < walks && !testing::Test::HasFatalFailure(); ++walk) {
        fixture.BackToCarriers();
        while (fixture.Depth() < fixture.Levels()) {
            const int level = fixture.Depth();
            std::vector<std::int32_t> accepted;
            for (const std::int32_t khz : fixture.Candidates(level)) {
                const bool checkAccepts = fixture.CheckAccepts(khz);
                if (!fixture.Bound().MayPass(level, khz)) {
                    ++counts.refusedByMasks;
                    EXPECT_FALSE(checkAccepts) << c.Describe() << " level " << level << " kHz " << khz;
                } else if (!checkAccepts) {
                    ++counts.refusedByCheckOnly;
                }
                if (checkAccepts) accepted.push_back(khz);
            }
            if (accepted.empty()) break;
            fixture.Pass(accepted[std::uniform_int_distribution<std::size_t>(0, accepted.size() - 1)(random)]);
        }
    }
    return counts;
}

TEST(ReachableDepthBound, MasksRefuseOnlyWhatTheCheckRefuses) {
    std::mt19937_64 random(20261215);
    int refusedByMasks = 0;
    for (int i = 0; i < 60 && !testing::Test::HasFailure(); ++i) {
        const SearchCase c = i % 2 == 0 ? plantest::RandomCarrierSearch(random) : plantest::RandomSmallSearch(random);
        refusedByMasks += WalkAndCompare(c, random, 40).refusedByMasks;
    }
    // The walks put the masks to work.
    EXPECT_GT(refusedByMasks, 1000);
}

// Carriers in the band keep the window of kept products wide: a product of
// two plan frequencies 1.5 MHz apart is kept, and the check refuses a later
// candidate on the guard's edge below it as that candidate's own edge
// decides. So do the masks, and on the sweep's carriers the check refuses
// nothing they leave.
TEST(ReachableDepthBound, MasksRefuseTheEdgesOfKeptProducts) {
    const SearchCase sweep{470, 510, 20, {476.046, 493.534, 502.000}};
    BoundFixture fixture(sweep);
    ASSERT_TRUE(fixture.CarriersAccepted());
    for (const std::int32_t khz : {470650, 471950, 473450, 474550, 476650, 477950, 479450, 480550, 481850, 483350}) {
        fixture.Pass(khz);
    }
    // 2 * 483350 - 481850 = 484850 lies one kHz beyond the radius above 484650.
    const int level = fixture.Depth();
    ASSERT_FALSE(fixture.CheckAccepts(484650));
    EXPECT_FALSE(fixture.Bound().MayPass(level, 484650));

    std::mt19937_64 random(7);
    const WalkCounts counts = WalkAndCompare(sweep, random, 400);
    EXPECT_GT(counts.refusedByMasks, 1000);
    EXPECT_EQ(counts.refusedByCheckOnly, 0);
}

}  // namespace
