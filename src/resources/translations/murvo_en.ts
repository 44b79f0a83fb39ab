<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>Formal Email</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>Business letter format</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>Casual Chat</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>Relaxed, conversational tone</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>Bullet Notes</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>Key points as a list</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>Instructions for AI coding assistants</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>Translate to English</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>Natural, fluent English</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>People</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>Brands / Products</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>Clients / Vendors</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>Tech / Expertise</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>Projects</translation>
    </message>
</context>
</TS>
