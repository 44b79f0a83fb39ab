<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>正式邮件</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>商务信件格式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>随性聊天</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>口语化轻松语气</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>条列笔记</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>条列式重点整理</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>对 AI 编程助手下指令</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>翻译为英文</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然流畅英文翻译</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>品牌 / 产品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>客户 / 厂商</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技术 / 专业</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>地点</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>项目</translation>
    </message>
</context>
</TS>
