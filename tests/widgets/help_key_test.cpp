// F1 opens the help page of the window it is pressed in.
#include "app/widgets/help_key.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/help_pages.h"
#include "app/widgets/server_tls_page.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

class HelpKeyTest : public MainFrameTest {
 protected:
  std::vector<std::string> opened_;
  THelpKey help_key_{[this](const std::string& topic) { opened_.push_back(topic); }};

  void SetUp() override { qApp->installEventFilter(&help_key_); }
};

TEST_F(HelpKeyTest, F1OpensThePageOfTheWindowItIsPressedIn) {
  Open();
  QTest::keyClick(frame_->InputLine(), Qt::Key_F1);
  QTest::keyClick(frame_->ServerTree(), Qt::Key_F1);

  // A page of a dialog with its own subject wins over the dialog.
  QWidget dialog;
  dialog.setObjectName(QStringLiteral("TServerPropertyDialog"));
  auto* port = new QSpinBox(&dialog);
  auto* tls = new TServerTlsPage(TServerConfig{}, port, folders_.config, &dialog);
  auto* field = new QLineEdit(tls);
  QTest::keyClick(field, Qt::Key_F1);
  QTest::keyClick(port, Qt::Key_F1);

  QLineEdit elsewhere;
  QTest::keyClick(&elsewhere, Qt::Key_F1);
  QTest::keyClick(&elsewhere, Qt::Key_F1, Qt::ShiftModifier);  // not the help key

  using namespace help_topic;
  EXPECT_EQ(opened_, (std::vector<std::string>{kMainWindow, kMainWindow, kSecure, kSettings, kIndex}));
}

}  // namespace
}  // namespace zeph
