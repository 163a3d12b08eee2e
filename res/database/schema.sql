-- Tables of the device database. Numbers are typed so that they sort as
-- numbers; band and group names are text and sort as text.

create table Device1 (
  SerialID integer primary key,   -- row key; a new row takes the highest + 1
  ID       integer not null,      -- RXID 0 to 63
  Name     text not null default '',
  Spare1   integer not null default 0,
  BandID   text not null default '',
  TypeID   integer not null default 0,  -- 0 ZM-70A, 1 ZM-71A
  Port     integer not null default 0,  -- 0 or 1
  Spare2   integer not null default 0
);

create table Band1 (
  NO1    integer not null,  -- band number
  BandID text not null,     -- band name
  FR1    real not null,     -- lower limit, MHz
  FR2    real not null,     -- upper limit, MHz
  FR3    real not null,     -- highlighted inner range, MHz
  FR4    real not null
);

create table Group1 (
  BandID    text not null,
  GroupID   text not null,
  Channel   integer not null,
  Frequency real not null    -- MHz
);

create table Color (
  ID    integer not null,   -- receiver ID
  Color integer not null    -- red + 256 x green + 65536 x blue
);

create index Group1ByBand on Group1 (BandID, GroupID, Channel);
