#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The objects of a compiled help file, read once with chmlib. chmlib is not safe against
// damaged files (a bad LZX window crashes it), so it runs in a child process that hands the
// objects over through a pipe: a file that crashes or stalls the reader is just "not opened".
class HelpArchive {
 public:
  // nullptr when the file is missing, is no help file, or is damaged.
  static std::unique_ptr<HelpArchive> load(const std::string& path);

  // Paths inside the file ("/index.html"), without regard to case, as the help engine does.
  std::optional<QByteArray> object(const QString& path) const;
  bool contains(const QString& path) const;
  std::vector<QString> paths() const;

  const std::string& file() const { return file_; }
  QString title() const { return title_; }
  QString contents_file() const { return contents_; }
  QString index_file() const { return index_; }
  QString default_topic() const { return default_topic_; }

  // Text of the file's own encoding: UTF-8 when it is valid, else GB18030 (Chinese help files
  // made on Windows).
  static QString decode(const QByteArray& bytes);

 private:
  explicit HelpArchive(std::string file) : file_(std::move(file)) {}
  void read_system();

  std::string file_;
  std::map<QString, QByteArray> objects_;  // lower-case path → bytes
  std::vector<QString> paths_;             // as stored
  QString title_, contents_, index_, default_topic_;
};

}  // namespace rt
