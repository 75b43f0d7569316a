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
