-- Rows that every save, login or purchase rewrites in place get room on their page, so
-- PostgreSQL updates them there (a HOT update) instead of adding index entries. Besides less
-- work, that spares serializable transactions of other players the conflicts PostgreSQL
-- reports per index page, which otherwise grow when long transactions (a backup, a report)
-- keep old row versions from being pruned. Affects pages written from now on.
ALTER TABLE accounts SET (fillfactor = 80);
ALTER TABLE identities SET (fillfactor = 80);
ALTER TABLE device_leases SET (fillfactor = 50);
ALTER TABLE title_data_revisions SET (fillfactor = 50);
ALTER TABLE user_data SET (fillfactor = 70);
ALTER TABLE user_data_versions SET (fillfactor = 50);
ALTER TABLE statistic_values SET (fillfactor = 70);
ALTER TABLE economy_balances SET (fillfactor = 50);
ALTER TABLE economy_item_instances SET (fillfactor = 80);
