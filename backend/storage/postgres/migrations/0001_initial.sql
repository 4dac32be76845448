-- Accounts, identities, sessions, device leases, title data, user data and statistics.
-- Instants are BIGINT ticks (100 ns since 0001-01-01 UTC), as Utility::DateTime counts them.
-- Stored values are BYTEA so that every byte round-trips (TEXT refuses NUL). Orderings that
-- the interface promises are spelled out in the queries (COLLATE "C"), not left to the
-- database's locale.

CREATE TABLE accounts (
    playfab_id              TEXT PRIMARY KEY,
    title_player_account_id TEXT NOT NULL UNIQUE,
    created                 BIGINT NOT NULL,
    last_login              BIGINT,
    origination             TEXT NOT NULL,
    display_name            TEXT,
    username                TEXT UNIQUE,
    email                   TEXT UNIQUE,
    password_hash           TEXT,
    banned                  BOOLEAN NOT NULL DEFAULT FALSE
);
CREATE INDEX accounts_by_display_name ON accounts (display_name);

CREATE TABLE identities (
    provider    TEXT NOT NULL,
    external_id TEXT NOT NULL,
    playfab_id  TEXT NOT NULL REFERENCES accounts (playfab_id),
    name        TEXT NOT NULL,
    email       TEXT NOT NULL,
    linked_at   BIGINT NOT NULL,
    last_used   BIGINT NOT NULL,
    PRIMARY KEY (provider, external_id)
);
CREATE INDEX identities_by_account ON identities (playfab_id);

CREATE TABLE outbox_mail (
    id         BIGSERIAL PRIMARY KEY,
    recipient  TEXT NOT NULL,
    subject    TEXT NOT NULL,
    body       TEXT NOT NULL,
    playfab_id TEXT NOT NULL,
    created    BIGINT NOT NULL
);

CREATE TABLE sessions (
    ticket_hash       TEXT PRIMARY KEY,
    entity_token_hash TEXT NOT NULL,
    playfab_id        TEXT NOT NULL,
    login_provider    TEXT NOT NULL,
    login_external_id TEXT NOT NULL,
    created           BIGINT NOT NULL,
    expires           BIGINT NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires);

CREATE TABLE device_leases (
    playfab_id TEXT PRIMARY KEY,
    device_id  TEXT NOT NULL,
    claimed_at BIGINT NOT NULL
);

CREATE TABLE title_data (
    scope TEXT NOT NULL,
    key   TEXT NOT NULL,
    value BYTEA NOT NULL,
    PRIMARY KEY (scope, key)
);

CREATE TABLE title_data_revisions (
    scope    TEXT PRIMARY KEY,
    revision BIGINT NOT NULL
);

CREATE TABLE user_data (
    playfab_id   TEXT NOT NULL,
    data_class   TEXT NOT NULL,
    key          TEXT NOT NULL,
    value        BYTEA NOT NULL,
    permission   TEXT NOT NULL,
    last_updated BIGINT NOT NULL,
    PRIMARY KEY (playfab_id, data_class, key)
);

CREATE TABLE user_data_versions (
    playfab_id TEXT NOT NULL,
    data_class TEXT NOT NULL,
    version    BIGINT NOT NULL,
    PRIMARY KEY (playfab_id, data_class)
);

CREATE TABLE statistic_definitions (
    name            TEXT PRIMARY KEY,
    aggregation     TEXT NOT NULL,
    reset_interval  TEXT NOT NULL,
    current_version BIGINT NOT NULL,
    version_started BIGINT NOT NULL
);

CREATE TABLE statistic_values (
    playfab_id TEXT NOT NULL,
    name       TEXT NOT NULL,
    version    BIGINT NOT NULL,
    value      INTEGER NOT NULL,
    updated    BIGINT NOT NULL,
    PRIMARY KEY (playfab_id, name, version)
);
CREATE INDEX statistic_values_ranking ON statistic_values (name, version, value DESC, updated, playfab_id);
