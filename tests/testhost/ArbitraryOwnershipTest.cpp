// Arbitrary data is the host's: the store copies the default into the value, copies a handle
// it holds already, blends keys through the module, and gives every handle back exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "aesdk/pf_arb.h"
#include "testhost/ParamStore.h"

namespace testhost_test {
namespace {

using testhost::ParamStore;

// Handles hold one number; the handler logs what it is asked.
struct Values {
    std::map<PF_ArbitraryH, double> mLive;
    std::vector<PF_ArbitraryH> mDisposed;
    int mCopies = 0;
    int mBlends = 0;
    int mCompares = 0;
    std::vector<std::unique_ptr<char>> mStorage;

    PF_ArbitraryH Make(double value)
    {
        mStorage.push_back(std::make_unique<char>());
        auto* handle = reinterpret_cast<PF_ArbitraryH>(mStorage.back().get());
        mLive[handle] = value;
        return handle;
    }
};

class Handler : public testhost::ArbitraryHandler {
public:
    explicit Handler(Values& values) : mValues(values) {}
    PF_Err Copy(int, PF_ArbitraryH source, PF_ArbitraryH* result) override
    {
        ++mValues.mCopies;
        *result = mValues.Make(mValues.mLive.at(source));
        return PF_Err_NONE;
    }
    PF_Err Interpolate(int, PF_ArbitraryH left, PF_ArbitraryH right, double t, PF_ArbitraryH* result) override
    {
        ++mValues.mBlends;
        const double a = mValues.mLive.at(left), b = mValues.mLive.at(right);
        *result = mValues.Make(a + (b - a) * t);
        return PF_Err_NONE;
    }
    PF_Err Compare(int, PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result) override
    {
        ++mValues.mCompares;
        *result = mValues.mLive.at(a) == mValues.mLive.at(b) ? PF_ArbCompare_EQUAL : PF_ArbCompare_NOT_EQUAL;
        return PF_Err_NONE;
    }
    PF_Err Dispose(int, PF_ArbitraryH value) override
    {
        EXPECT_EQ(mValues.mLive.erase(value), 1u) << "disposed twice or never made";
        mValues.mDisposed.push_back(value);
        return PF_Err_NONE;
    }

private:
    Values& mValues;
};

class ArbitraryOwnership : public ::testing::Test {
protected:
    void SetUp() override
    {
        mStore.SetArbitraryHandler(std::make_unique<Handler>(mValues));
        PF_ParamDef def{};
        def.param_type = PF_Param_ARBITRARY_DATA;
        std::strcpy(def.name, "Curve");
        mDefault = mValues.Make(7.0);
        def.u.arb_d.dephault = mDefault;
        ASSERT_EQ(mStore.Add(-1, def, {13, 2}, nullptr), PF_Err_NONE);
        mStore.AdoptArbitraryDefaults();
    }
    PF_ArbitraryH Value(int32_t time) { return mStore.ValueAt(1, time).u.arb_d.value; }
    double Number(int32_t time) { return mValues.mLive.at(Value(time)); }
    void Key(PF_ArbitraryH handle, std::optional<int32_t> time)
    {
        PF_ParamDef record = mStore.Declared(1);
        record.u.arb_d.value = handle;
        mStore.SetRecord(1, record, time);
    }

    Values mValues;
    ParamStore mStore;
    PF_ArbitraryH mDefault = nullptr;
};

TEST_F(ArbitraryOwnership, TheValueStartsAsACopyOfTheDefault)
{
    ASSERT_NE(Value(0), nullptr);
    EXPECT_NE(Value(0), mDefault);
    EXPECT_EQ(Number(0), 7.0);
    EXPECT_EQ(mValues.mCopies, 1);
    mStore.AdoptArbitraryDefaults(); // a value of its own stays
    EXPECT_EQ(mValues.mCopies, 1);
}

TEST_F(ArbitraryOwnership, KeysBlendThroughTheModuleOncePerTimeAndEqualKeysDoNot)
{
    Key(mValues.Make(0.0), 0);
    Key(mValues.Make(10.0), 100);
    Key(mValues.Make(10.0), 200);
    EXPECT_DOUBLE_EQ(Number(25), 2.5);
    EXPECT_EQ(Value(25), Value(25));
    EXPECT_EQ(mValues.mBlends, 1);
    EXPECT_EQ(Value(150), Value(100)); // equal keys: the earlier key itself
    EXPECT_EQ(mValues.mBlends, 1);
    EXPECT_EQ(mStore.KeyValueAt(1, 25).u.arb_d.value, Value(0)); // the module is not asked
    const PF_ArbitraryH blended = Value(25);
    mStore.ReleaseArbitrary(); // a command ended: the blend goes back
    EXPECT_EQ(mValues.mLive.count(blended), 0u);
}

TEST_F(ArbitraryOwnership, AHandleHeldElsewhereIsCopiedAndReplacedOnesGoBackOnce)
{
    const PF_ArbitraryH first = mValues.Make(1.0);
    Key(first, 0);
    Key(first, 100); // held by the key at 0: copied
    EXPECT_NE(mStore.ValueAt(1, 100).u.arb_d.value, first);
    EXPECT_EQ(mStore.ValueAt(1, 0).u.arb_d.value, first);
    Key(mDefault, 200); // the default is never handed over
    EXPECT_NE(mStore.ValueAt(1, 200).u.arb_d.value, mDefault);
    const PF_ArbitraryH replaced = Value(100);
    Key(mValues.Make(5.0), 100);
    mStore.ReleaseArbitrary();
    EXPECT_EQ(mValues.mLive.count(replaced), 0u);
    EXPECT_EQ(mValues.mLive.count(first), 1u);
    // A static value drops every key.
    Key(Value(0), std::nullopt);
    mStore.ReleaseArbitrary();
    EXPECT_FALSE(mStore.IsKeyed(1));
    EXPECT_EQ(mValues.mLive.count(first), 1u);
    // At the end every handle goes back: the default, the value and the rest, once each.
    mStore.DisposeArbitrary();
    EXPECT_TRUE(mValues.mLive.empty());
    EXPECT_EQ(mStore.ValueAt(1, 0).u.arb_d.value, nullptr);
    mStore.DisposeArbitrary();
    EXPECT_TRUE(mValues.mLive.empty());
}

} // namespace
} // namespace testhost_test
