#include "outside/f_sendmail.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

std::string& program() {
  static std::string p;
  return p;
}

std::vector<SentMail>& calls() {
  static std::vector<SentMail> c;
  return c;
}

}  // namespace

int f_sendmail(const std::string& to, const std::string& subject, const std::string& body) {
  calls().push_back({to, subject, body});
  const QString prog =
      program().empty() ? QStringLiteral("xdg-email") : QString::fromStdString(program());
  QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                   QString::fromStdString(subject), QStringLiteral("--body"),
                   QString::fromStdString(body)};
  if (!to.empty()) args << QString::fromStdString(to);
  return QProcess::startDetached(prog, args) ? 1 : -1;
}

void f_sendmail_set_program(const std::string& p) {
  program() = p;
}

const std::vector<SentMail>& f_sendmail_calls() {
  return calls();
}

void f_sendmail_clear_calls() {
  calls().clear();
}
