/*
 * Shows message boxes and file dialogs with Qt widgets, application-modal and parented to the
 * active window. A message box builds its buttons from a label list, and the place in that list is
 * the answer, so list order and result belong together. A file dialog writes path and file only
 * when the user accepts; on cancel both keep what the caller passed in.
 */
#include "runtime/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace rt {

namespace {

QMessageBox::Icon qt_icon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::StopSign:
      return QMessageBox::Critical;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

struct Label {
  const char* text;
  QMessageBox::ButtonRole role;
};

// The order here is what callers see as the result: for YesNoCancel, Yes is 1, No is 2 and Cancel
// is 3, even where the platform lays the buttons out differently. The last entry is also the one
// Esc answers.
std::vector<Label> labels(Buttons b) {
  switch (b) {
    case Buttons::OkCancel:
      return {{"确定", QMessageBox::AcceptRole}, {"取消", QMessageBox::RejectRole}};
    case Buttons::YesNo:
      return {{"是(&Y)", QMessageBox::YesRole}, {"否(&N)", QMessageBox::NoRole}};
    case Buttons::YesNoCancel:
      return {{"是(&Y)", QMessageBox::YesRole},
              {"否(&N)", QMessageBox::NoRole},
              {"取消", QMessageBox::RejectRole}};
    case Buttons::RetryCancel:
      return {{"重试(&R)", QMessageBox::AcceptRole}, {"取消", QMessageBox::RejectRole}};
    case Buttons::Ok:
      break;
  }
  return {{"确定", QMessageBox::AcceptRole}};
}

}  // namespace

int QtDialogs::messagebox(const std::string& title, const std::string& text, Icon icon, Buttons b,
                          int default_button) {
  QMessageBox box(qt_icon(icon), QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // Messages quote typed paths and settings: a tag in them is text.
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> buttons;
  for (const Label& l : labels(b))
    buttons.push_back(box.addButton(QString::fromUtf8(l.text), l.role));
  // A default outside the list falls back to the first button: with OkCancel, 2 picks Cancel,
  // while 0 or 3 picks OK.
  int def = default_button >= 1 && default_button <= static_cast<int>(buttons.size())
                ? default_button
                : 1;
  box.setDefaultButton(buttons[def - 1]);
  // Esc answers the last button (Cancel or No); with one button, that one.
  box.setEscapeButton(buttons.back());
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
  // Reached when no button of the list counts as clicked; the answer is then the last one, as for
  // Esc.
  return static_cast<int>(buttons.size());
}

int QtDialogs::file_dialog(bool save, const std::string& title, std::string& path,
                           std::string& file, const std::string& ext, const std::string& filter,
                           ReplacePrompt prompt) {
  // path is the starting location here and is overwritten below with the full path chosen.
  QFileDialog dlg(QApplication::activeWindow(), QString::fromStdString(title),
                  QString::fromStdString(path), QString::fromStdString(qt_filter(filter)));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, prompt == ReplacePrompt::DontAsk);
  // Qt adds this suffix only to a name that was given without one.
  if (!ext.empty()) dlg.setDefaultSuffix(QString::fromStdString(ext));
  dlg.setWindowModality(Qt::ApplicationModal);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return 0;
  QString chosen = dlg.selectedFiles().first();
  path = chosen.toStdString();
  file = QFileInfo(chosen).fileName().toStdString();
  return 1;
}

}  // namespace rt
