// The program's link stack against merlux-panelsim over a real pseudo-terminal: the example
// installation, the serial host, the link and the service layer as the program has them,
// connected and online once SetUp has run. A test adds its own observers in Prepare(),
// before the link connects.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <memory>

#include "app/platform/QtSerialLink.h"
#include "base/LangText.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "service/ServiceLink.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::testing {

class PanelSimOnline : public LangTextsTest {
  protected:
    static inline const QString kExample = MERLUX_SOURCE_DIR "/examples/volmar3000.big";

    explicit PanelSimOnline(int timeoutMs) : timeoutMs_(timeoutMs) {}

    // Subscriptions and simulator settings that must be in place before the link connects.
    virtual void Prepare() {}
    // What leaves the link before it goes.
    virtual void Leave() {}

    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        LoadResult r = OpenProgrammingFile(kExample.toStdString());
        ASSERT_TRUE(r.Ok());
        model_ = std::make_unique<Installation>(std::move(*r.installation));
        trees_ = std::make_unique<OverviewTrees>(BuildOverviewTrees(*model_));
        facts_ = std::make_unique<link::ModelInstallation>(*model_, *trees_);
        sim_.setProgram(MERLUX_BINARY_DIR "/bin/merlux-panelsim");
        sim_.setArguments({"--file", kExample});
        sim_.start();
        ASSERT_TRUE(sim_.waitForStarted(timeoutMs_));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sim_.canReadLine(); }, timeoutMs_));
        host_.SetDevice(QString::fromUtf8(sim_.readLine()).trimmed());
        link_ = std::make_unique<link::PanelLink>(host_, *facts_);
        host_.SetEngine(link_.get());
        services_.Attach(link_.get());
        link_->SetMonitorOpen(true);
        Prepare();
        ASSERT_EQ(link_->ConnectButton(), link::ConnectOutcome::Connected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return link_->PanelOnline(); }, timeoutMs_));
    }
    void TearDown() override {
        Leave();
        services_.Attach(nullptr);
        link_.reset();
        sim_.closeWriteChannel();
        sim_.terminate();
        sim_.waitForFinished(timeoutMs_);
    }
    // A line to the simulated panel's console.
    void Tell(const char* line) {
        sim_.write(line);
        sim_.write("\n");
        sim_.waitForBytesWritten(timeoutMs_);
    }

    const int timeoutMs_;
    QProcess sim_;
    std::unique_ptr<Installation> model_;
    std::unique_ptr<OverviewTrees> trees_;
    std::unique_ptr<link::ModelInstallation> facts_;
    QtSerialLink host_;
    std::unique_ptr<link::PanelLink> link_;
    service::ServiceLink services_;
};

}  // namespace merlux::testing
