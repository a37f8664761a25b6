#pragma once

#include <QCoreApplication>

namespace qv::cloud::client {

class AboutViewModel;

/// The texts of the About dialog.
class About
{
    Q_DECLARE_TR_FUNCTIONS(About)

public:
    static void setup(AboutViewModel& viewModel);
};

} // namespace qv::cloud::client
