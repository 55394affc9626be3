#include "platform/lexivane/store/LexivaneSchema.h"

namespace {

// Checks spell out their alternatives with OR: an IN list builds a temporary table on
// every insert, which costs a setter more than its whole commit.
//
// Ids that become handles or tokens (storage entities, highlights, bookmarks) use
// AUTOINCREMENT so that a removed row's id is never handed to a new row: a stale
// handle must not start naming someone else's data.
const char* const firstSchema = R"sql(
CREATE TABLE device (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  anonymous_guid TEXT NOT NULL,
  created_at REAL NOT NULL);

CREATE TABLE session_state (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  account_id TEXT,
  signed_in_at REAL);

CREATE TABLE account (
  account_id TEXT PRIMARY KEY,
  guid TEXT NOT NULL,
  email TEXT,
  first_name TEXT,
  last_name TEXT,
  is_reference INTEGER NOT NULL DEFAULT 0,
  has_explore INTEGER NOT NULL DEFAULT 0,
  askwyn_enabled INTEGER NOT NULL DEFAULT 0,
  terms_accepted INTEGER NOT NULL DEFAULT 0,
  library_valid INTEGER NOT NULL DEFAULT 0,
  seeded_at REAL);

CREATE TABLE pending_token (
  token TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind = 'signin' OR kind = 'sso'),
  authorised INTEGER NOT NULL DEFAULT 0,
  expires_at REAL NOT NULL);

CREATE TABLE library_book (
  account_id TEXT NOT NULL,
  book_id TEXT NOT NULL,
  added_at REAL,
  last_opened_at REAL,
  service_version TEXT,
  PRIMARY KEY (account_id, book_id));

CREATE TABLE asset (
  book_id TEXT PRIMARY KEY,
  path TEXT NOT NULL,
  version TEXT,
  size INTEGER,
  sha256 TEXT,
  installed_at REAL,
  is_side_loaded INTEGER NOT NULL DEFAULT 0,
  file_mtime REAL);

CREATE TABLE package_cache (
  book_id TEXT PRIMARY KEY,
  asset_version TEXT,
  builder_version INTEGER,
  metadata_json TEXT,
  toc_json TEXT,
  pages_json TEXT,
  figures_json TEXT);

CREATE TABLE chapter_text (
  book_id TEXT NOT NULL,
  spine_index INTEGER NOT NULL,
  builder_version INTEGER,
  text TEXT,
  PRIMARY KEY (book_id, spine_index));

CREATE TABLE collection (
  collection_id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  name TEXT NOT NULL,
  kind INTEGER NOT NULL,
  position INTEGER NOT NULL DEFAULT 0);
CREATE INDEX collection_by_account ON collection (account_id, position);

CREATE TABLE collection_book (
  collection_id TEXT NOT NULL REFERENCES collection (collection_id) ON DELETE CASCADE,
  book_id TEXT NOT NULL,
  added_at REAL,
  PRIMARY KEY (collection_id, book_id));

CREATE TABLE highlighter (
  guid TEXT PRIMARY KEY,
  account_id TEXT,
  owner_name TEXT,
  label TEXT,
  color TEXT,
  is_shared INTEGER NOT NULL DEFAULT 0,
  is_subscribed INTEGER NOT NULL DEFAULT 0,
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at REAL);

CREATE TABLE highlight (
  id INTEGER PRIMARY KEY AUTOINCREMENT CHECK (id < 2147483648),
  account_id TEXT NOT NULL,
  book_id TEXT NOT NULL,
  highlighter_guid TEXT,
  start_spine INTEGER NOT NULL,
  start_offset INTEGER NOT NULL,
  end_spine INTEGER NOT NULL,
  end_offset INTEGER NOT NULL,
  selection_text TEXT,
  note TEXT,
  published_by TEXT,
  created_at REAL,
  modified_at REAL);
CREATE INDEX highlight_by_book ON highlight (account_id, book_id);

CREATE TABLE bookmark (
  id INTEGER PRIMARY KEY AUTOINCREMENT CHECK (id < 2147483648),
  account_id TEXT NOT NULL,
  book_id TEXT NOT NULL,
  kind INTEGER NOT NULL,
  spine INTEGER NOT NULL,
  "offset" INTEGER NOT NULL,
  page_label TEXT,
  marked_at REAL);
CREATE INDEX bookmark_by_book ON bookmark (account_id, book_id);

CREATE TABLE recent_search (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id TEXT NOT NULL,
  scope TEXT NOT NULL CHECK (scope = 'toc' OR scope = 'book' OR scope = 'library'),
  book_id TEXT,
  query TEXT NOT NULL,
  used_at REAL NOT NULL);
CREATE INDEX recent_search_by_scope ON recent_search (account_id, scope, book_id);

CREATE TABLE flashcard_deck (
  uuid TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  title TEXT,
  created_at REAL,
  metadata_json TEXT);

CREATE TABLE flashcard_card (
  uuid TEXT PRIMARY KEY,
  deck_uuid TEXT NOT NULL REFERENCES flashcard_deck (uuid) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  front_kind TEXT,
  front_value TEXT,
  front_meta_json TEXT,
  back_kind TEXT,
  back_value TEXT,
  back_meta_json TEXT,
  updated_at REAL);
CREATE INDEX flashcard_card_by_deck ON flashcard_card (deck_uuid, position);

CREATE TABLE flashcard_mark (
  uuid TEXT PRIMARY KEY,
  deck_uuid TEXT NOT NULL REFERENCES flashcard_deck (uuid) ON DELETE CASCADE,
  card_uuid TEXT NOT NULL REFERENCES flashcard_card (uuid) ON DELETE CASCADE,
  level INTEGER NOT NULL,
  marked_at REAL);
CREATE INDEX flashcard_mark_by_deck ON flashcard_mark (deck_uuid);
CREATE INDEX flashcard_mark_by_card ON flashcard_mark (card_uuid);

CREATE TABLE askwyn_state (
  account_id TEXT NOT NULL,
  book_id TEXT NOT NULL,
  enrichment_id TEXT NOT NULL,
  state INTEGER NOT NULL,
  PRIMARY KEY (account_id, book_id, enrichment_id));

CREATE TABLE storage_entity (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent_id INTEGER REFERENCES storage_entity (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  UNIQUE (parent_id, name));
INSERT INTO storage_entity (id, parent_id, name) VALUES (1, NULL, '');

-- real_value has no declared type on purpose: REAL affinity would store whole
-- numbers as integers and lose the sign of -0.0.
CREATE TABLE storage_attribute (
  entity_id INTEGER NOT NULL REFERENCES storage_entity (id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  type TEXT NOT NULL CHECK (type = 'bool' OR type = 'int' OR type = 'float' OR type = 'text' OR type = 'binary'),
  int_value INTEGER,
  real_value,
  text_value TEXT,
  blob_value BLOB,
  PRIMARY KEY (entity_id, key)) WITHOUT ROWID;
)sql";

// Children keep their index among their siblings, so that reading a child by index
// and counting children stay quick however many siblings there are. Side-loaded
// books remember when they were last opened, as account books do.
const char* const childPositions = R"sql(
ALTER TABLE storage_entity ADD COLUMN position INTEGER NOT NULL DEFAULT 0;
UPDATE storage_entity SET position = ranked.position FROM (
  SELECT id, row_number() OVER (PARTITION BY parent_id ORDER BY id) - 1 AS position FROM storage_entity) AS ranked
  WHERE storage_entity.id = ranked.id;
CREATE INDEX storage_entity_by_position ON storage_entity (parent_id, position);
ALTER TABLE asset ADD COLUMN last_opened_at REAL;
)sql";

} // namespace

namespace LexivaneSchema {

const std::vector<LexivaneDatabase::Migration>& migrations()
{
  static const std::vector<LexivaneDatabase::Migration> all = {
      [](LexivaneDatabase& database) { database.executeScript(firstSchema); },
      [](LexivaneDatabase& database) { database.executeScript(childPositions); },
  };
  return all;
}

} // namespace LexivaneSchema
