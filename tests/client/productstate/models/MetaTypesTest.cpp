#include "client/productstate/MetaTypes.h"

#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/owned/OwnedProductsModel.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

namespace qv::cloud::client {
namespace {

// Qt drops a queued signal whose argument it cannot find by name, and only says so in the log.
TEST(ProductStateMetaTypes, EverySignalCanCrossThreads)
{
    registerCommonMetaTypes();
    registerProductStateMetaTypes();

    for (auto const* type : {&InstalledProductsModel::staticMetaObject, &InstalledProductsScan::staticMetaObject,
                             &OwnedProductsModel::staticMetaObject, &PALDownloadCheck::staticMetaObject,
                             &ProductDownloadsModel::staticMetaObject, &ProductInstallationsModel::staticMetaObject}) {
        for (int index = type->methodOffset(); index < type->methodCount(); ++index) {
            auto const method = type->method(index);
            if (method.methodType() != QMetaMethod::Signal) {
                continue;
            }
            for (auto const& name : method.parameterTypes()) {
                EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name.constData();
            }
        }
    }
}

} // namespace
} // namespace qv::cloud::client
