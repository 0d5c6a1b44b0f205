#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application for the whole test_ops run (the chip and the file command tests share it),
// gone again before the program's statics are torn down.
class OpsQtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[9] = "test_ops";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] testing::Environment* const opsQtEnvironment =
    testing::AddGlobalTestEnvironment(new OpsQtEnvironment);

} // namespace
