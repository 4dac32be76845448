-- Currencies, catalogs, stores, drop tables, wallets, item instances and redeemed receipts.
-- Instants are INTEGER ticks (100 ns since 0001-01-01 UTC); documents are JSON text.

CREATE TABLE economy_currencies (
    code            TEXT PRIMARY KEY,
    display_name    TEXT NOT NULL,
    initial_deposit INTEGER NOT NULL,
    recharge_rate   INTEGER NOT NULL,
    recharge_max    INTEGER NOT NULL,
    created         INTEGER NOT NULL
);

CREATE TABLE economy_catalogs (
    catalog_version TEXT PRIMARY KEY,
    is_default      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE economy_catalog_items (
    catalog_version TEXT NOT NULL,
    item_id         TEXT NOT NULL,
    position        INTEGER NOT NULL,
    document        TEXT NOT NULL,
    PRIMARY KEY (catalog_version, item_id)
);

CREATE TABLE economy_stores (
    catalog_version TEXT NOT NULL,
    store_id        TEXT NOT NULL,
    marketing_data  TEXT NOT NULL,
    PRIMARY KEY (catalog_version, store_id)
);

CREATE TABLE economy_store_items (
    catalog_version TEXT NOT NULL,
    store_id        TEXT NOT NULL,
    item_id         TEXT NOT NULL,
    position        INTEGER NOT NULL,
    document        TEXT NOT NULL,
    PRIMARY KEY (catalog_version, store_id, item_id)
);

CREATE TABLE economy_drop_tables (
    catalog_version TEXT NOT NULL,
    table_id        TEXT NOT NULL,
    position        INTEGER NOT NULL,
    document        TEXT NOT NULL,
    PRIMARY KEY (catalog_version, table_id)
);

CREATE TABLE economy_wallets (
    playfab_id TEXT PRIMARY KEY,
    created    INTEGER NOT NULL
);

CREATE TABLE economy_balances (
    playfab_id      TEXT NOT NULL,
    code            TEXT NOT NULL,
    balance         INTEGER NOT NULL CHECK (balance >= 0),
    recharge_anchor INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, code)
);

CREATE TABLE economy_item_instances (
    instance_id     TEXT PRIMARY KEY,
    playfab_id      TEXT NOT NULL,
    item_id         TEXT NOT NULL,
    catalog_version TEXT NOT NULL,
    item_class      TEXT NOT NULL,
    display_name    TEXT NOT NULL,
    purchase_date   INTEGER NOT NULL,
    grant_order     INTEGER NOT NULL,
    expiration      INTEGER,
    remaining_uses  INTEGER,
    unit_currency   TEXT NOT NULL,
    unit_price      INTEGER NOT NULL,
    bundle_parent   TEXT NOT NULL,
    bundle_contents TEXT NOT NULL, -- item ids, one per line
    annotation      TEXT NOT NULL,
    custom_data     TEXT NOT NULL
);
CREATE INDEX economy_item_instances_by_player ON economy_item_instances (playfab_id, purchase_date, grant_order);

CREATE TABLE economy_receipts (
    provider   TEXT NOT NULL,
    order_id   TEXT NOT NULL,
    playfab_id TEXT NOT NULL,
    item_id    TEXT NOT NULL,
    redeemed   INTEGER NOT NULL,
    PRIMARY KEY (provider, order_id)
);
