// Activation of the test server through the registry store, and calls
// through the type-driven IDispatch.
#include <dlfcn.h>

#include "support/com_fixture.h"
#include "testsrv.h"

namespace {

TEST_F(ServerTest, InvokeByDispidAndByName) {
    VARIANT r;
    ASSERT_EQ(Call(Obj, 1, DISPATCH_METHOD, {I4(2), I4(40)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 42);

    LPOLESTR names[] = {(LPOLESTR)u"aDD", (LPOLESTR)u"B"};
    DISPID ids[2];
    ASSERT_EQ(Obj->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), S_OK);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 1);
}

} // namespace
