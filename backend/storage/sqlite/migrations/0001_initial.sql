-- Accounts, identities, sessions, device leases, title data, user data and statistics.
-- Instants are INTEGER ticks (100 ns since 0001-01-01 UTC), as Utility::DateTime counts them.

CREATE TABLE accounts (
    playfab_id              TEXT PRIMARY KEY,
    title_player_account_id TEXT NOT NULL UNIQUE,
    created                 INTEGER NOT NULL,
    last_login              INTEGER,
    origination             TEXT NOT NULL,
    display_name            TEXT,
    username                TEXT UNIQUE,
    email                   TEXT UNIQUE,
    password_hash           TEXT,
    banned                  INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX accounts_by_display_name ON accounts (display_name);

CREATE TABLE identities (
    provider    TEXT NOT NULL,
    external_id TEXT NOT NULL,
    playfab_id  TEXT NOT NULL REFERENCES accounts (playfab_id),
    name        TEXT NOT NULL,
    email       TEXT NOT NULL,
    linked_at   INTEGER NOT NULL,
    last_used   INTEGER NOT NULL,
    PRIMARY KEY (provider, external_id)
);
CREATE INDEX identities_by_account ON identities (playfab_id);

CREATE TABLE outbox_mail (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    recipient  TEXT NOT NULL,
    subject    TEXT NOT NULL,
    body       TEXT NOT NULL,
    playfab_id TEXT NOT NULL,
    created    INTEGER NOT NULL
);

CREATE TABLE sessions (
    ticket_hash       TEXT PRIMARY KEY,
    entity_token_hash TEXT NOT NULL,
    playfab_id        TEXT NOT NULL,
    login_provider    TEXT NOT NULL,
    login_external_id TEXT NOT NULL,
    created           INTEGER NOT NULL,
    expires           INTEGER NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires);

CREATE TABLE device_leases (
    playfab_id TEXT PRIMARY KEY,
    device_id  TEXT NOT NULL,
    claimed_at INTEGER NOT NULL
);

CREATE TABLE title_data (
    scope TEXT NOT NULL,
    key   TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (scope, key)
);

CREATE TABLE title_data_revisions (
    scope    TEXT PRIMARY KEY,
    revision INTEGER NOT NULL
);

CREATE TABLE user_data (
    playfab_id   TEXT NOT NULL,
    data_class   TEXT NOT NULL,
    key          TEXT NOT NULL,
    value        TEXT NOT NULL,
    permission   TEXT NOT NULL,
    last_updated INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, data_class, key)
);

CREATE TABLE user_data_versions (
    playfab_id TEXT NOT NULL,
    data_class TEXT NOT NULL,
    version    INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, data_class)
);

CREATE TABLE statistic_definitions (
    name            TEXT PRIMARY KEY,
    aggregation     TEXT NOT NULL,
    reset_interval  TEXT NOT NULL,
    current_version INTEGER NOT NULL,
    version_started INTEGER NOT NULL
);

CREATE TABLE statistic_values (
    playfab_id TEXT NOT NULL,
    name       TEXT NOT NULL,
    version    INTEGER NOT NULL,
    value      INTEGER NOT NULL,
    updated    INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, name, version)
);
CREATE INDEX statistic_values_ranking ON statistic_values (name, version, value DESC, updated, playfab_id);
