-- The program's database, as a new household starts with it. The business tables are in
-- their older form: the frame adds the newer columns at every start.

CREATE TABLE data (
  uid varchar(20) NOT NULL PRIMARY KEY,
  uname varchar(40),
  data varchar(200),
  qx integer,
  memo varchar(20),
  ldate varchar(19)
);

-- The password hash is set by the program after the file is made.
INSERT INTO data (uid, uname, data, qx, memo, ldate)
  VALUES ('admin', '系统管理员', '', 0, '增加用户', '2024-01-01 00:00:00');

CREATE TABLE bwlmx (
  id integer PRIMARY KEY AUTOINCREMENT,
  tdate varchar(19) NOT NULL,
  tql integer NOT NULL DEFAULT 0,
  title varchar(100),
  content varchar(500),
  uid varchar(20)
);

CREATE INDEX bwlmx_tdate ON bwlmx (tdate);
-- The memo reminder's condition reads the due rows through this index.
CREATE INDEX bwlmx_due ON bwlmx (julianday(tdate) - tql) WHERE tql <> 0;

CREATE TABLE hbp (
  id integer PRIMARY KEY AUTOINCREMENT,
  cpzl varchar(30) NOT NULL,
  mc varchar(60),
  sl integer DEFAULT 1,
  gmjg numeric(12, 2),
  gmrq varchar(10),
  tp varchar(100),
  memo varchar(200)
);

CREATE INDEX hbp_cpzl ON hbp (cpzl);

-- Savings deposits: in and out.
CREATE TABLE lcrjhtr (
  id integer PRIMARY KEY AUTOINCREMENT,
  rq varchar(10),
  zh varchar(30),
  je numeric(14, 2),
  ye numeric(14, 2),
  zy varchar(100)
);

-- Fixed deposits.
CREATE TABLE zzmr (
  id integer PRIMARY KEY AUTOINCREMENT,
  cdrq varchar(10),
  dqrq varchar(10),
  bj numeric(14, 2),
  ll numeric(8, 4),
  yh varchar(60),
  zy varchar(100)
);

-- Deposits with interest paid in instalments.
CREATE TABLE lzmr (
  id integer PRIMARY KEY AUTOINCREMENT,
  cdrq varchar(10),
  dqrq varchar(10),
  bj numeric(14, 2),
  ll numeric(8, 4),
  yh varchar(60),
  zy varchar(100)
);

-- Debts lent and borrowed.
CREATE TABLE pbhtr (
  id integer PRIMARY KEY AUTOINCREMENT,
  rq varchar(10),
  dfr varchar(40),
  je numeric(14, 2),
  qx integer,
  hbdm varchar(10)
);

-- Loss reports.
CREATE TABLE lzhtr (
  id integer PRIMARY KEY AUTOINCREMENT,
  gsrq varchar(10),
  zh varchar(30),
  yh varchar(60),
  zt varchar(20)
);

CREATE TABLE book (
  id integer PRIMARY KEY AUTOINCREMENT,
  sm varchar(100),
  zz varchar(60),
  cbs varchar(60),
  jg numeric(10, 2),
  gmrq varchar(10)
);

-- The daily tips, one shown a day.
CREATE TABLE topic (
  id integer NOT NULL PRIMARY KEY,
  tip varchar(200)
);

INSERT INTO topic (id, tip) VALUES
  (1, '每次退出系统时，程序都会把数据库复制到备份文件，备份文件的位置可以在“选项设置”中修改。'),
  (2, '操作员只能修改自己的密码，管理员可以修改任何用户的密码。'),
  (3, '在“管理 → 增加用户”中可以为每位家庭成员各建一个账号。'),
  (4, '数据出了问题时，可以用“管理 → 恢复数据”从备份文件恢复，恢复前会先保存一份当天的副本。'),
  (5, '勾选登录窗口中的“保存密码”，下次启动时会自动填好用户名和密码。'),
  (6, '到期的备忘录会按“选项设置”中的检查间隔提醒您。'),
  (7, '状态栏显示当前用户、日期时间、星期和问候语。'),
  (8, '“管理 → 启动项检查”列出开机时自动运行的程序，帮您发现可疑的启动项。'),
  (9, '在“管理 → 使用偏好”中可以选择您最常用的汇总方式。'),
  (10, '“帮助 → 快速入门”介绍了最常用的几项操作。'),
  (11, '工具栏按钮下的文字可以在“选项设置”中打开或关闭。'),
  (12, '有建议或遇到问题？在“帮助 → 意见反馈”中写下来，程序会交给您的邮件程序发送。');
