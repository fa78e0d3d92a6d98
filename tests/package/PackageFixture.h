#pragma once
// A test of the package's units inside the in-memory IDE, started as a host starts the package:
// the shell controls known to descriptions, the units' start-up, and torn down in order.
#include "TSimSession.h"
#include "expert/uExplorerExpert.h"
#include "explorer/uExplorer.h"
#include "notifier/uNotifier.h"
#include "shellctrls/ShellClasses.h"
#include "vcl/TClassRegistry.h"

#include <gtest/gtest.h>

class PackageFixture : public ::testing::Test {
protected:
    PackageFixture()
    {
        shellctrls::RegisterShellClasses(vcl::ClassRegistry());
        uExplorerExpert::Initialize();
        uExplorer::Initialize();
        uNotifier::Initialize();
    }
    ~PackageFixture() override
    {
        Session.Ide().ReleaseWizards();
        uNotifier::Finalize();
        uExplorer::Finalize();
        uExplorerExpert::Finalize();
        shellctrls::UnregisterShellClasses(vcl::ClassRegistry());
        EXPECT_TRUE(Session.Dialogs().Unexpected().empty());
    }

    uExplorer::TfrmExplorer& Explorer()
    {
        uExplorer::TfrmExplorer::CreateExplorerDockForm();
        return *uExplorer::frmExplorerInstance;
    }

    sim::TSimSession Session;
};
