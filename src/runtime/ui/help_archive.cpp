/*
 * Reads a whole help file into memory through a forked child. The child walks the file with chmlib
 * and writes the magic, one record per object (path length, path, size, bytes) and an end mark;
 * the parent collects this under a time and size limit, and load() parses it only after the child
 * exited with 0. Writer and parser must agree on this layout, whose numbers are little-endian.
 * Last, read_system() takes the title, the default topic and the contents and index names from the
 * parsed objects.
 */
#include "runtime/ui/help_archive.h"

#include <chm_lib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "runtime/core/text.h"

namespace rt {

namespace {

// Limits against a damaged directory that claims huge objects.
constexpr qint64 kMaxFileBytes = 64LL << 20;
constexpr quint64 kMaxObjectBytes = 32ULL << 20;
constexpr quint64 kMaxTotalBytes = 128ULL << 20;
constexpr int kReadSeconds = 20;
// Written where the next path length would stand, so the parser can tell a complete stream from
// one that was cut short.
constexpr quint32 kEndMark = 0xffffffffu;
constexpr char kMagic[4] = {'Q', 'H', 'A', '1'};

// ---- the child: chmlib → pipe ----

bool write_all(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool write_u32(int fd, quint32 v) {
  unsigned char b[4];
  qToLittleEndian(v, b);
  return write_all(fd, b, 4);
}

struct ChildState {
  int fd;
  quint64 total = 0;
  bool ok = true;
};

// Runs once per object as the chm_enumerate callback and writes one record. On failure it also
// clears ok, which run_reader checks together with the return code.
int send_object(chmFile* h, chmUnitInfo* ui, void* context) {
  auto* s = static_cast<ChildState*>(context);
  const size_t path_len = std::strlen(ui->path);
  // The object's own limit is tested first, so the sum cannot wrap, and both tests come before the
  // buffer is allocated. With 120 MiB already sent, an object of 8 MiB still passes and one of 9
  // MiB ends the run.
  if (path_len == 0 || ui->length > kMaxObjectBytes || s->total + ui->length > kMaxTotalBytes) {
    s->ok = false;
    return CHM_ENUMERATOR_FAILURE;
  }
  std::vector<unsigned char> buf(static_cast<size_t>(ui->length));
  if (ui->length > 0 &&
      chm_retrieve_object(h, ui, buf.data(), 0, static_cast<LONGINT64>(ui->length)) !=
          static_cast<LONGINT64>(ui->length)) {
    s->ok = false;
    return CHM_ENUMERATOR_FAILURE;
  }
  s->total += ui->length;
  if (!write_u32(s->fd, static_cast<quint32>(path_len)) || !write_all(s->fd, ui->path, path_len) ||
      !write_u32(s->fd, static_cast<quint32>(buf.size())) ||
      !write_all(s->fd, buf.data(), buf.size())) {
    s->ok = false;
    return CHM_ENUMERATOR_FAILURE;
  }
  return CHM_ENUMERATOR_CONTINUE;
}

// Leaves through _exit, which skips the exit handlers and stdio buffers that fork copied from the
// parent. The parent treats every non-zero code alike.
[[noreturn]] void run_reader(const std::string& path, int fd) {
  chmFile* h = chm_open(path.c_str());
  if (!h) _exit(2);
  ChildState state{fd};
  if (!write_all(fd, kMagic, sizeof kMagic)) _exit(3);
  const int rc = chm_enumerate(
      h, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES, send_object, &state);
  chm_close(h);
  if (rc == 0 || !state.ok || !write_u32(fd, kEndMark)) _exit(3);
  _exit(0);
}

// ---- the parent: pipe → bytes ----

// Everything the child wrote, or nothing when it failed, crashed or took too long.
std::optional<QByteArray> read_from_child(const std::string& path) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    run_reader(path, fds[1]);
  }
  ::close(fds[1]);
  QByteArray data;
  bool ok = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kReadSeconds);
  char buf[65536];
  for (;;) {
    // The time left is worked out anew on each round, so a child that trickles out data still gets
    // no more than 20 seconds in total.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ok = false;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = false;
      break;
    }
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    // End of file comes only when no write end is open any more, which is why the parent closes
    // its own copy before the loop.
    if (n == 0) break;
    data.append(buf, n);
    // The cap is 144 MiB: 128 for object data and 16 more for paths and length fields.
    if (static_cast<quint64>(data.size()) > kMaxTotalBytes + (16u << 20)) {
      ok = false;
      break;
    }
  }
  ::close(fds[0]);
  // Must come before waitpid, which would otherwise wait on a child that is stuck or blocked on a
  // full pipe.
  if (!ok) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal fails WIFEXITED, so a crash in chmlib drops the data already
  // received.
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return data;
}

// Bounds-checked cursor over the bytes. A read that fails leaves the position where it was. It
// holds a reference, so the byte array must outlive it.
class Reader {
 public:
  explicit Reader(const QByteArray& d) : d_(d) {}
  bool u32(quint32& v) {
    if (d_.size() - pos_ < 4) return false;
    v = qFromLittleEndian<quint32>(d_.constData() + pos_);
    pos_ += 4;
    return true;
  }
  bool u16(quint16& v) {
    if (d_.size() - pos_ < 2) return false;
    v = qFromLittleEndian<quint16>(d_.constData() + pos_);
    pos_ += 2;
    return true;
  }
  bool bytes(qsizetype n, QByteArray& out) {
    // Compares with the bytes that remain instead of adding n to the position, so a huge length
    // cannot overflow.
    if (n < 0 || d_.size() - pos_ < n) return false;
    out = d_.mid(pos_, n);
    pos_ += n;
    return true;
  }
  bool at_end() const { return pos_ == d_.size(); }

 private:
  const QByteArray& d_;
  qsizetype pos_ = 0;
};

QString c_string(const QByteArray& b) {
  const qsizetype nul = b.indexOf('\0');
  return HelpArchive::decode(nul < 0 ? b : b.left(nul)).trimmed();
}

// Lookups and stored keys both pass through here: "Index.HTML" and "/index.html" both become
// "/index.html".
QString key_of(QString path) {
  if (!path.startsWith('/')) path.prepend('/');
  return path.toLower();
}

}  // namespace

std::unique_ptr<HelpArchive> HelpArchive::load(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > kMaxFileBytes || ::access(path.c_str(), R_OK) != 0)
    return nullptr;
  std::optional<QByteArray> data = read_from_child(path);
  if (!data) return nullptr;

  Reader in(*data);
  QByteArray magic;
  if (!in.bytes(4, magic) || magic != QByteArray(kMagic, 4)) return nullptr;
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<HelpArchive> a(new HelpArchive(path));
  for (;;) {
    quint32 len = 0;
    if (!in.u32(len)) return nullptr;
    if (len == kEndMark) break;
    QByteArray name, bytes;
    quint32 size = 0;
    if (!in.bytes(len, name) || !in.u32(size) || !in.bytes(size, bytes)) return nullptr;
    const QString p = decode(name);
    if (p.endsWith('/')) continue;  // a folder entry
    a->paths_.push_back(p);
    // Of two paths that differ only in case, the later object replaces the earlier, while both
    // spellings stay in paths_.
    a->objects_[key_of(p)] = bytes;
  }
  if (!in.at_end()) return nullptr;
  a->read_system();
  return a;
}

// /#SYSTEM: a version, then records of (code, length, data); strings end with a NUL.
void HelpArchive::read_system() {
  std::optional<QByteArray> sys = object("/#SYSTEM");
  if (sys) {
    Reader in(*sys);
    quint32 version = 0;
    quint16 code = 0, len = 0;
    QByteArray value;
    if (in.u32(version)) {
      // A record with code 3, length 5 and the bytes "Help" plus NUL sets the title to "Help". A
      // record that is cut short ends the loop, and the values read so far are kept.
      while (in.u16(code) && in.u16(len) && in.bytes(len, value)) {
        switch (code) {
          case 0:
            contents_ = c_string(value);
            break;
          case 1:
            index_ = c_string(value);
            break;
          case 2:
            default_topic_ = c_string(value);
            break;
          case 3:
            title_ = c_string(value);
            break;
          default:
            break;
        }
      }
    }
  }
  // Files without a #SYSTEM entry for them: the first contents and index file at the top.
  for (const QString& p : paths_) {
    const QString lower = p.toLower();
    // One slash means the top folder: "/a.hhc" is considered, "/sub/a.hhc" is not.
    if (lower.count('/') != 1) continue;
    // The leading slash is dropped because the help window puts one in front of this name when it
    // looks the file up.
    if (contents_.isEmpty() && lower.endsWith(".hhc")) contents_ = p.mid(1);
    if (index_.isEmpty() && lower.endsWith(".hhk")) index_ = p.mid(1);
  }
}

std::optional<QByteArray> HelpArchive::object(const QString& path) const {
  auto it = objects_.find(key_of(path));
  if (it == objects_.end()) return std::nullopt;
  return it->second;
}

bool HelpArchive::contains(const QString& path) const {
  return objects_.count(key_of(path)) > 0;
}

std::vector<QString> HelpArchive::paths() const {
  return paths_;
}

QString HelpArchive::decode(const QByteArray& bytes) {
  const std::string_view s(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (is_valid_utf8(s)) return QString::fromUtf8(bytes);
  return QString::fromStdString(gb18030_to_utf8(s));
}

}  // namespace rt
