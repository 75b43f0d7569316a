// The baseline of the start-up benchmark and the end-to-end harness's own check: Qt Widgets
// alone, showing one dialog with an edit and a button.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("最小对话框"));
  auto* label = new QLabel(QStringLiteral("名称(&N)："), &dialog);
  auto* edit = new QLineEdit(&dialog);
  label->setBuddy(edit);
  auto* button = new QPushButton(QStringLiteral("确定(&O)"), &dialog);
  auto* layout = new QHBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(button);
  QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, edit] {
    QMessageBox::information(&dialog, QStringLiteral("问候"),
                             QStringLiteral("你好，%1").arg(edit->text()));
    dialog.accept();
  });
  dialog.show();
  return app.exec();
}
