// The start-up benchmark's fair peer: Qt Widgets showing the shapes qovi shows at its
// sign-on, without a database — a maximised main window with menu, tool bar, MDI area and
// status bar, and a modal dialog on top with two edits and three buttons.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("同形主窗口"));
  const char* menus[] = {"系统(&S)", "管理(&M)", "查询(&Q)", "资金(&Z)", "帮助(&H)"};
  for (const char* m : menus) {
    QMenu* menu = frame.menuBar()->addMenu(QString::fromUtf8(m));
    for (int i = 1; i <= 8; ++i) menu->addAction(QStringLiteral("菜单项 %1").arg(i));
  }
  QToolBar* tools = frame.addToolBar(QStringLiteral("主工具栏"));
  const QStyle::StandardPixmap icons[] = {
      QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon,
      QStyle::SP_DirIcon,          QStyle::SP_DialogHelpButton, QStyle::SP_DialogCloseButton};
  for (auto icon : icons)
    tools->addAction(frame.style()->standardIcon(icon), QStringLiteral("按钮"));
  frame.setCentralWidget(new QMdiArea(&frame));
  frame.statusBar()->showMessage(QStringLiteral("就绪"));
  frame.showMaximized();

  QDialog dialog(&frame);
  dialog.setWindowTitle(QStringLiteral("同形对话框"));
  dialog.setModal(true);
  auto* grid = new QGridLayout(&dialog);
  const char* labels[] = {"用户名(&U):", "密码(&P):"};
  for (int row = 0; row < 2; ++row) {
    auto* label = new QLabel(QString::fromUtf8(labels[row]), &dialog);
    auto* edit = new QLineEdit(&dialog);
    if (row == 1) edit->setEchoMode(QLineEdit::Password);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
  }
  const char* buttons[] = {"确定(&O)", "取消", "帮助(&H)"};
  for (int i = 0; i < 3; ++i)
    grid->addWidget(new QPushButton(QString::fromUtf8(buttons[i]), &dialog), 2, i);
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.show(); });
  return app.exec();
}
